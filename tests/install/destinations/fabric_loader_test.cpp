/*
 * Checks how Fabric's loader list and launcher profile are read, using two table-driven
 * parameterised suites, one for selectLoaderVersion and one for readProfileId. Each case gives the
 * input text and either the expected value or, when that value is empty, the exact error sentence.
 * Each test calls the function once with a fresh error string and checks only the branch that
 * applies. The cases cover version ordering, what counts as stable, requirement ranges, malformed
 * elements and whole documents, and text containing path characters.
 */
#include <gtest/gtest.h>

#include "install/destinations/fabric_loader.h"

namespace halcyon {
namespace {

// Expected whenever the list text is not a JSON array: an object, a bare string, non-JSON,
// truncated text or empty text.
constexpr const char* kListUnreadable = "Fabric's version list could not be read";
// Expected when the profile cannot yield a string id: the id is missing, null or a number, the
// root is an array, or the text is not JSON.
constexpr const char* kProfileUnreadable = "Fabric's launcher profile could not be read";
// Expected when the id is a string but is empty or contains a slash, backslash, colon, NUL or line
// feed, or starts with a full stop.
constexpr const char* kUnexpectedId = "Fabric's launcher profile has an unexpected id";

// 0.16.10 stable, 0.16.14 unstable, 0.16.9 stable, in that order.
constexpr const char* kMixedList = R"([
  {"loader": {"separator": ".", "build": 10, "maven": "net.fabricmc:fabric-loader:0.16.10", "version": "0.16.10", "stable": true}},
  {"loader": {"separator": ".", "build": 14, "maven": "net.fabricmc:fabric-loader:0.16.14", "version": "0.16.14", "stable": false}},
  {"loader": {"separator": ".", "build": 9, "maven": "net.fabricmc:fabric-loader:0.16.9", "version": "0.16.9", "stable": true}}
])";

struct SelectCase {
    const char* label;
    std::string list;
    std::string requirement;
    std::string version;  // empty: nothing chosen
    // Compared only when version is empty, meaning a refusal is expected.
    std::string error;
};

// Lets googletest print the case's label instead of a byte dump of the struct when a parameter is
// reported.
void PrintTo(const SelectCase& c, std::ostream* out) { *out << c.label; }

class SelectLoaderVersion : public testing::TestWithParam<SelectCase> {};

TEST_P(SelectLoaderVersion, ChoosesOrExplains) {
    const SelectCase& c = GetParam();
    std::string error;
    const std::optional<std::string> version = selectLoaderVersion(c.list, c.requirement, error);
    // An empty expected version means the call must return nothing and leave exactly the expected
    // sentence in error.
    if (c.version.empty()) {
        // The streamed *version is evaluated only when the check fails, that is when a value is
        // present, so dereferencing it is sound.
        EXPECT_FALSE(version.has_value()) << *version;
        EXPECT_EQ(error, c.error);
    } else {
        // ASSERT stops the test before *version could touch an empty optional.
        ASSERT_TRUE(version.has_value()) << error;
        EXPECT_EQ(*version, c.version);
    }
}

// With kMixedList and >=0.16.5, all three versions match. The unstable 0.16.14 loses to the stable
// ones, and 0.16.10 beats 0.16.9 because 10 > 9 numerically, although it comes earlier in the
// list. With >=0.16.11 only 0.16.14 matches, so an unstable version is taken when nothing stable
// matches. Only a JSON true counts as stable. 0.16.10+build.2 ties with 0.16.10, and the earlier
// one wins. Versions containing /, ?, #, a space, or equal to .. are dropped, which leaves 0.16.8.
INSTANTIATE_TEST_SUITE_P(
    Fabric, SelectLoaderVersion,
    testing::Values(
        SelectCase{"newest stable by version order, not list order", kMixedList, ">=0.16.5", "0.16.10", ""},
        SelectCase{"the only match although unstable", kMixedList, ">=0.16.11", "0.16.14", ""},
        SelectCase{"no match names the requirement as written", kMixedList, ">=0.17.0", "",
                   "Fabric has no loader version that matches >=0.17.0"},
        SelectCase{"no match with several terms", kMixedList, ">=0.16.5  <0.16.9", "",
                   "Fabric has no loader version that matches >=0.16.5  <0.16.9"},
        SelectCase{"an empty requirement takes every version", kMixedList, "", "0.16.10", ""},
        SelectCase{"a range picks inside it", kMixedList, ">=0.16.5 <0.16.10", "0.16.9", ""},
        SelectCase{"stable as a string is not stable",
                   R"([{"loader": {"version": "0.16.20", "stable": "true"}},
                       {"loader": {"version": "0.16.12", "stable": true}}])",
                   ">=0.16.5", "0.16.12", ""},
        SelectCase{"stable as a number is not stable",
                   R"([{"loader": {"version": "0.16.20", "stable": 1}},
                       {"loader": {"version": "0.16.12", "stable": true}}])",
                   ">=0.16.5", "0.16.12", ""},
        SelectCase{"missing stable counts as unstable", R"([{"loader": {"version": "0.16.20"}}])", ">=0.16.5",
                   "0.16.20", ""},
        SelectCase{"odd elements are skipped",
                   R"([42, "0.17.0", null, [], {"intermediary": {"version": "1.21.11"}},
                       {"loader": "0.17.1"}, {"loader": null}, {"loader": {"version": 170, "stable": true}},
                       {"loader": {"stable": true}}, {"loader": {"version": "0.16.6", "stable": true}}])",
                   ">=0.16.5", "0.16.6", ""},
        SelectCase{"only odd elements", R"([42, {"loader": {"version": null}}])", ">=0.16.5", "",
                   "Fabric has no loader version that matches >=0.16.5"},
        SelectCase{"an empty list", "[]", ">=0.16.5", "", "Fabric has no loader version that matches >=0.16.5"},
        SelectCase{"equal versions keep the first",
                   R"([{"loader": {"version": "0.16.10", "stable": true, "build": 1}},
                       {"loader": {"version": "0.16.10+build.2", "stable": true}}])",
                   ">=0.16.5", "0.16.10", ""},
        SelectCase{"versions that would change the profile address are skipped",
                   R"([{"loader": {"version": "0.16.30/../../evil", "stable": true}},
                       {"loader": {"version": "0.16.31?x=1", "stable": true}},
                       {"loader": {"version": "0.16.32#top", "stable": true}},
                       {"loader": {"version": "0.16.33 x", "stable": true}},
                       {"loader": {"version": "..", "stable": true}},
                       {"loader": {"version": "0.16.8", "stable": true}}])",
                   "", "0.16.8", ""},
        SelectCase{"an object instead of a list", R"({"loader": {"version": "0.16.10", "stable": true}})",
                   ">=0.16.5", "", kListUnreadable},
        SelectCase{"a string", R"("0.16.10")", ">=0.16.5", "", kListUnreadable},
        SelectCase{"not JSON", "<html>Bad gateway</html>", ">=0.16.5", "", kListUnreadable},
        SelectCase{"cut short", R"([{"loader": {"version": "0.16.10", "stable": tr)", ">=0.16.5", "",
                   kListUnreadable},
        SelectCase{"empty text", "", ">=0.16.5", "", kListUnreadable}));

struct ProfileCase {
    const char* label;
    std::string text;
    // An empty id here also tells the test to expect the error below instead.
    std::string id;  // empty: refused
    std::string error;
};

void PrintTo(const ProfileCase& c, std::ostream* out) { *out << c.label; }

class ReadProfileId : public testing::TestWithParam<ProfileCase> {};

TEST_P(ReadProfileId, AcceptsOnlyAPlainId) {
    const ProfileCase& c = GetParam();
    std::string error;
    const std::optional<std::string> id = readProfileId(c.text, error);
    // The same shape as the loader test: an empty expected id means a refusal, with the sentence
    // compared exactly.
    if (c.id.empty()) {
        EXPECT_FALSE(id.has_value()) << *id;
        EXPECT_EQ(error, c.error);
    } else {
        ASSERT_TRUE(id.has_value()) << error;
        EXPECT_EQ(*id, c.id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fabric, ReadProfileId,
    testing::Values(
        ProfileCase{"a plain id", R"({"id":"fabric-loader-0.16.14-1.21.11","inheritsFrom":"1.21.11"})",
                    "fabric-loader-0.16.14-1.21.11", ""},
        ProfileCase{"a full stop inside is fine", R"({"id": "fabric-loader-0.16.14-1.21.11.."})",
                    "fabric-loader-0.16.14-1.21.11..", ""},
        ProfileCase{"non-ASCII is fine", R"({"id": "fabric-\u00e9"})", "fabric-\xC3\xA9", ""},
        ProfileCase{"a slash", R"({"id": "fabric/../../x"})", "", kUnexpectedId},
        ProfileCase{"a backslash", R"({"id": "fabric\\loader"})", "", kUnexpectedId},
        ProfileCase{"a colon", R"({"id": "C:fabric"})", "", kUnexpectedId},
        ProfileCase{"a leading full stop", R"({"id": ".fabric"})", "", kUnexpectedId},
        ProfileCase{"two full stops", R"({"id": ".."})", "", kUnexpectedId},
        ProfileCase{"empty", R"({"id": ""})", "", kUnexpectedId},
        ProfileCase{"a NUL that would cut the path short", R"({"id": "fabric\u0000x"})", "", kUnexpectedId},
        ProfileCase{"a line feed", R"({"id": "fabric\nx"})", "", kUnexpectedId},
        ProfileCase{"a number", R"({"id": 17})", "", kProfileUnreadable},
        ProfileCase{"null", R"({"id": null})", "", kProfileUnreadable},
        ProfileCase{"no id", R"({"inheritsFrom": "1.21.11"})", "", kProfileUnreadable},
        ProfileCase{"an array root", R"([{"id": "fabric"}])", "", kProfileUnreadable},
        ProfileCase{"not JSON", "Service Unavailable", "", kProfileUnreadable},
        ProfileCase{"empty text", "", "", kProfileUnreadable}));

}  // namespace
}  // namespace halcyon
