/*
 * Tests the release-list parser, the release picker and the time-stamp reader against fixed
 * inputs. Helpers build one fully valid download entry as JSON and the Release it should become.
 * Each parameterised suite then changes one thing and checks one outcome: the document parses or
 * fails with an exact message; an entry is kept as is, kept with fields cleared or changed, or
 * dropped; or pickRelease returns a given index. Every parse call passes the fixed clock kNow, so
 * expiry results never depend on the real time. Some cases put number text straight into the JSON
 * through raw placeholders, which documentOf swaps in after serialising.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/build_settings.h"
#include "release/release.h"

namespace halcyon {
namespace {

using Json = nlohmann::ordered_json;

// Fixed current time in Unix seconds, passed to every parseReleaseList call. Expiry cases are
// measured against it, so an expiry equal to kNow is dropped and one a second later is kept.
constexpr std::int64_t kNow = 1748779200;  // 2025-06-01T12:00:00Z
// Sixty-four lower-case hex characters, the shape the sha256 rules accept. The hash cases make
// their variants from it by cutting, extending or swapping characters.
const std::string kHash = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// The host the default source accepts for https file addresses. URL cases are built from it, so
// they follow the value in the build settings.
const std::string kHost = settings::releaseHost;

std::string fileUrlFor(const std::string& fileName = "halcyon-1.0.3.jar") {
    return "https://" + kHost + "/artifacts/sha256/" + kHash + "/" + fileName;
}

// Every field here passes the entry rules. Each entry case starts from this object and changes
// exactly one thing, so a dropped entry points at that change. ordered_json keeps this key order
// when dumped.
Json validEntry() {
    return Json{{"profileId", "halcyon-default"},
                {"channel", "stable"},
                {"minecraft", "1.21.11"},
                {"loader", "fabric"},
                {"releaseId", "halcyon-default-stable-3"},
                {"version", "1.0.3"},
                {"fileName", "halcyon-1.0.3.jar"},
                {"url", fileUrlFor()},
                {"sha256", kHash},
                {"sizeBytes", 21044144},
                {"sequence", 3},
                {"publishedAt", "2025-03-04T10:00:00Z"},
                {"expiresAt", "2099-01-01T00:00:00Z"},
                {"requirements", {{"fabricLoader", ">=0.16.5"}, {"java", ">=21"}}},
                {"changelog", {{"en_us", "Fixes."}, {"de_de", "Korrekturen."}}}};
}

// The Release that parseReleaseList should make from validEntry. The requirements object becomes
// loaderRequirement, read from fabricLoader because loader is fabric, and javaRequirement.
// changelog holds only the en_us text. A changelog that is a plain string, lacks en_us or has a
// non-string en_us gives an empty changelog.
Release validRelease() {
    Release release;
    release.profileId = "halcyon-default";
    release.channel = "stable";
    release.minecraft = "1.21.11";
    release.loader = "fabric";
    release.releaseId = "halcyon-default-stable-3";
    release.version = "1.0.3";
    release.fileName = "halcyon-1.0.3.jar";
    release.url = fileUrlFor();
    release.sizeBytes = 21044144;
    release.sha256 = kHash;
    release.publishedAt = "2025-03-04T10:00:00Z";
    release.expiresAt = "2099-01-01T00:00:00Z";
    release.sequence = 3;
    release.loaderRequirement = ">=0.16.5";
    release.javaRequirement = ">=21";
    release.changelog = "Fixes.";
    return release;
}

// A JSON value written into the document exactly as given (numbers that
// nlohmann would not write itself, such as 2.1e7 or 18446744073709551616).
Json raw(const std::string& text) { return "@@raw:" + text + "@@"; }

// Replaces each quoted placeholder made by raw with its bare text, from the opening quote through
// the closing @@ and quote. For "@@raw:42.0@@", at + 7 skips the quote and @@raw:, so value is
// 42.0, and the 14 characters of the placeholder become those 4. The search resumes after the
// inserted value, so a value is never rescanned.
std::string withRawValues(std::string text) {
    for (std::size_t at = text.find("\"@@raw:"); at != std::string::npos; at = text.find("\"@@raw:", at)) {
        // The search for the closing marker starts after the opening one, so the @@ inside @@raw:
        // is not taken as the end.
        const std::size_t end = text.find("@@\"", at + 7);
        const std::string value = text.substr(at + 7, end - (at + 7));
        text.replace(at, end + 3 - at, value);
        at += value.size();
    }
    return text;
}

// Wraps the entries in a schemaVersion 1 document, the only version the parser accepts. It
// pretty-prints with a two-space indent before raw substitution. The indent changes only
// whitespace.
std::string documentOf(const std::vector<Json>& entries) {
    Json document{{"schemaVersion", 1}, {"downloads", Json::array()}};
    for (const Json& entry : entries) document["downloads"].push_back(entry);
    return withRawValues(document.dump(2));
}

// ---------------------------------------------------------------------------
// Document-level rules.

constexpr const char* kNotJson = "the release list is not valid JSON";
// Reported for any schemaVersion other than the integer 1, including 1.0, 1e0, strings, booleans
// and values beyond 64 bits. It is checked before downloads, so schemaVersion 2 with no downloads
// gets this message.
constexpr const char* kSchema = "the release list uses a format this installer does not know (schemaVersion)";
// Reported when downloads is missing or not an array. An empty array is not an error and yields an
// empty list.
constexpr const char* kNoDownloads = "the release list has no downloads";

// One whole-document input: its text, plus either the exact error expected or, when that is empty,
// how many entries must be kept.
struct DocumentCase {
    std::string name;
    std::string text;
    std::string error;  // empty: parses
    // Only checked when error is empty. It counts the entries that survive the entry rules, not
    // the items in the array.
    std::size_t entries = 0;
};

// Lets gtest print a case by its name alone in failure output, instead of the raw bytes of the
// struct.
void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.name; }

class ReleaseListDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(ReleaseListDocument, ParsesOrFailsWithTheExactMessage) {
    const DocumentCase& c = GetParam();
    // Seeded with a sentinel, so the success branch can check that parseReleaseList leaves error
    // alone when it returns a list.
    std::string error = "untouched";
    // With the default source, loopback file addresses are dropped, and only https on the release
    // host is kept.
    const std::optional<ReleaseList> list = parseReleaseList(c.text, defaultReleaseSource(settings::releaseHost), kNow, error);
    if (c.error.empty()) {
        // Streams the parser's message, so a failing success case shows why the document was
        // refused.
        ASSERT_TRUE(list.has_value()) << error;
        EXPECT_EQ(list->size(), c.entries);
        EXPECT_EQ(error, "untouched");
    } else {
        EXPECT_FALSE(list.has_value());
        // On failure no list is returned, and error holds exactly one of the three messages above.
        EXPECT_EQ(error, c.error);
    }
}

// Compact one-line dump of the valid entry, spliced into hand-written document text. It holds only
// plain integers, so it needs no raw substitution.
const std::string kEntry = validEntry().dump();

// Parsing is strict JSON: no comments, trailing commas, single quotes, trailing data, raw NUL
// bytes or invalid UTF-8. A leading byte-order mark and an escaped NUL are accepted. Items in
// downloads that are not objects are skipped, including an array that itself holds a valid entry.
// That is why non_objects_skipped keeps 1 of its 2 copies of kEntry. The last lambda names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    ReleaseList, ReleaseListDocument,
    testing::Values(
        DocumentCase{"empty_downloads", R"({"schemaVersion":1,"downloads":[]})", "", 0},
        DocumentCase{"one_entry", R"({"schemaVersion":1,"downloads":[)" + kEntry + "]}", "", 1},
        DocumentCase{"three_entries", R"({"schemaVersion":1,"downloads":[)" + kEntry + "," + kEntry + "," + kEntry + "]}",
                     "", 3},
        DocumentCase{"non_objects_skipped",
                     R"({"schemaVersion":1,"downloads":[1,"x",null,true,[],[)" + kEntry + "]," + kEntry + "]}", "", 1},
        DocumentCase{"other_top_level_keys", R"({"note":"hi","schemaVersion":1,"extra":{"a":[1]},"downloads":[]})",
                     "", 0},
        DocumentCase{"whitespace_around", " \n\t{\"schemaVersion\":1,\"downloads\":[]}\r\n ", "", 0},
        DocumentCase{"empty_text", "", kNotJson},
        DocumentCase{"not_json", "downloads", kNotJson},
        DocumentCase{"top_level_array", "[]", kNotJson},
        DocumentCase{"top_level_array_of_document", R"([{"schemaVersion":1,"downloads":[]}])", kNotJson},
        DocumentCase{"top_level_string", R"("text")", kNotJson},
        DocumentCase{"top_level_number", "1", kNotJson},
        DocumentCase{"top_level_null", "null", kNotJson},
        DocumentCase{"line_comment", "{\"schemaVersion\":1,\"downloads\":[]} // note", kNotJson},
        DocumentCase{"block_comment", "/* note */{\"schemaVersion\":1,\"downloads\":[]}", kNotJson},
        DocumentCase{"trailing_comma", R"({"schemaVersion":1,"downloads":[],})", kNotJson},
        DocumentCase{"two_documents", R"({"schemaVersion":1,"downloads":[]}{})", kNotJson},
        DocumentCase{"unterminated", R"({"schemaVersion":1,"downloads":[)", kNotJson},
        DocumentCase{"single_quotes", R"({'schemaVersion':1,'downloads':[]})", kNotJson},
        DocumentCase{"invalid_utf8", "{\"schemaVersion\":1,\"downloads\":[],\"x\":\"\xff\"}", kNotJson},
        DocumentCase{"nul_byte", std::string("{\"schemaVersion\":1,\"downloads\":[]}") + std::string(1, '\0'), kNotJson},
        DocumentCase{"nul_inside_string",
                     std::string("{\"schemaVersion\":1,\"downloads\":[],\"x\":\"a") + std::string(1, '\0') + "b\"}",
                     kNotJson},
        DocumentCase{"escaped_nul_inside_string", R"({"schemaVersion":1,"downloads":[],"x":"a\u0000b"})", "", 0},
        DocumentCase{"bom", "\xEF\xBB\xBF{\"schemaVersion\":1,\"downloads\":[]}", "", 0},
        DocumentCase{"schema_missing", R"({"downloads":[]})", kSchema},
        DocumentCase{"schema_2", R"({"schemaVersion":2,"downloads":[]})", kSchema},
        DocumentCase{"schema_0", R"({"schemaVersion":0,"downloads":[]})", kSchema},
        DocumentCase{"schema_minus_1", R"({"schemaVersion":-1,"downloads":[]})", kSchema},
        DocumentCase{"schema_string", R"({"schemaVersion":"1","downloads":[]})", kSchema},
        DocumentCase{"schema_fraction", R"({"schemaVersion":1.0,"downloads":[]})", kSchema},
        DocumentCase{"schema_exponent", R"({"schemaVersion":1e0,"downloads":[]})", kSchema},
        DocumentCase{"schema_true", R"({"schemaVersion":true,"downloads":[]})", kSchema},
        DocumentCase{"schema_null", R"({"schemaVersion":null,"downloads":[]})", kSchema},
        DocumentCase{"schema_huge", R"({"schemaVersion":18446744073709551617,"downloads":[]})", kSchema},
        DocumentCase{"schema_before_downloads", R"({"schemaVersion":2})", kSchema},
        DocumentCase{"downloads_missing", R"({"schemaVersion":1})", kNoDownloads},
        DocumentCase{"downloads_object", R"({"schemaVersion":1,"downloads":{"a":)" + kEntry + "}}", kNoDownloads},
        DocumentCase{"downloads_string", R"({"schemaVersion":1,"downloads":"[]"})", kNoDownloads},
        DocumentCase{"downloads_null", R"({"schemaVersion":1,"downloads":null})", kNoDownloads}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return info.param.name; });

// Checks every field at once through operator==, so any field the parser reads differently from
// validRelease fails here.
TEST(ReleaseList, ReadsEveryFieldOfAFullEntry) {
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf({validEntry()}), defaultReleaseSource(settings::releaseHost), kNow, error);
    ASSERT_TRUE(list.has_value()) << error;
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front(), validRelease());
}

// Sequences run from 10 down to 6 while versions run up, so neither sorting key matches document
// order. The five survivors must still come out in the order they were written.
TEST(ReleaseList, KeepsDocumentOrder) {
    std::vector<Json> entries;
    for (int i = 0; i < 5; ++i) {
        Json entry = validEntry();
        entry["version"] = "1.0." + std::to_string(i);
        entry["sequence"] = 10 - i;
        entries.push_back(entry);
    }
    // The invalid object sits between versions 1.0.1 and 1.0.2 and is dropped without shifting the
    // others.
    entries.insert(entries.begin() + 2, Json{{"bad", true}});
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf(entries), defaultReleaseSource(settings::releaseHost), kNow, error);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*list)[i].version, "1.0." + std::to_string(i));
}

// An empty downloads array is a valid list, and picking from it yields no release rather than an
// error.
TEST(ReleaseList, EmptyListPicksNothing) {
    std::string error;
    const std::optional<ReleaseList> list =
        parseReleaseList(R"({"schemaVersion":1,"downloads":[]})", defaultReleaseSource(settings::releaseHost), kNow, error);
    ASSERT_TRUE(list.has_value());
    EXPECT_FALSE(pickRelease(*list, "halcyon-default").has_value());
}

// ---------------------------------------------------------------------------
// Entry rules: one valid entry changed in one way; kept (and how) or dropped.

struct EntryCase {
    std::string name;
    // Changes this case's copy of validEntry before documentOf runs, so it works on plain JSON
    // values or raw placeholders.
    std::function<void(Json&)> change;
    // False means the document must still parse but the list must come back empty.
    bool kept = false;
    std::function<void(Release&)> expected = {};  // applied to validRelease() when kept
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

// A case whose entry must survive. With no expected function, the parsed release must equal
// validRelease unchanged.
EntryCase keep(std::string name, std::function<void(Json&)> change, std::function<void(Release&)> expected = {}) {
    return EntryCase{std::move(name), std::move(change), true, std::move(expected)};
}

// A case whose entry is discarded without any error: the list still parses but is empty.
EntryCase drop(std::string name, std::function<void(Json&)> change) {
    return EntryCase{std::move(name), std::move(change), false, {}};
}

// Captures the key and value by copy, so the returned function owns its JSON after the case list
// is built. entry[key] adds the key when it is absent.
std::function<void(Json&)> set(const std::string& key, Json value) {
    return [key, value](Json& entry) { entry[key] = value; };
}

// In nlohmann, erasing a key that is not there does nothing, so such a case still runs.
std::function<void(Json&)> erase(const std::string& key) {
    return [key](Json& entry) { entry.erase(key); };
}

// Shared fixture for all entry suites. sizeBytes must be a JSON integer from 1 to 536870912
// inclusive, so 0, 536870913, strings, 21044144.0 and exponent forms are dropped. sequence may be
// a non-negative integer up to 18446744073709551615, or a string of decimal digits only. So "0042"
// reads as 42, while "+42", " 42", "42.0" and one past the unsigned 64-bit maximum are dropped.
class ReleaseListEntry : public testing::TestWithParam<EntryCase> {};

// Each case serialises one changed entry into a full document and parses it at kNow. A missing,
// empty or non-string expiresAt is cleared and the entry kept. Any other string must parse and lie
// strictly after kNow. publishedAt is optional: text that parseTimestamp refuses is cleared
// without dropping the entry, a future time is kept, and an accepted value keeps its original
// text.
TEST_P(ReleaseListEntry, IsKeptOrDropped) {
    const EntryCase& c = GetParam();
    Json entry = validEntry();
    c.change(entry);
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf({entry}), defaultReleaseSource(settings::releaseHost), kNow, error);
    // Even when the entry is dropped the document is valid, so no list here would mean a
    // document-level failure.
    ASSERT_TRUE(list.has_value()) << error;
    if (!c.kept) {
        EXPECT_TRUE(list->empty());
        return;
    }
    ASSERT_EQ(list->size(), 1u);
    Release expected = validRelease();
    // Starts from validRelease and applies only the case's differences, so every other field is
    // still compared.
    if (c.expected) c.expected(expected);
    EXPECT_EQ(list->front(), expected);
}

// Builds 48 drop cases: each of the 8 required text fields made missing, empty, a number, null, an
// array or an object. None of these falls back to a default; the whole entry goes.
std::vector<EntryCase> textFieldCases() {
    std::vector<EntryCase> cases;
    for (const char* key : {"profileId", "minecraft", "loader", "version", "channel", "fileName", "url", "sha256"}) {
        const std::string k = key;
        cases.push_back(drop(k + "_missing", erase(k)));
        cases.push_back(drop(k + "_empty", set(k, "")));
        cases.push_back(drop(k + "_number", set(k, 7)));
        cases.push_back(drop(k + "_null", set(k, nullptr)));
        cases.push_back(drop(k + "_array", set(k, Json::array({"x"}))));
        cases.push_back(drop(k + "_object", set(k, Json::object({{"en_us", "x"}}))));
    }
    return cases;
}

// A separate prefix keeps these generated names apart from the hand-written cases that share the
// fixture.
INSTANTIATE_TEST_SUITE_P(ReleaseList_Texts, ReleaseListEntry, testing::ValuesIn(textFieldCases()),
                         [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// channel must be exactly stable, beta or alpha in lower case. releaseId is cleared unless it is a
// non-empty string. fileName needs at least one byte before a case-insensitive .jar and may not
// start with a dot or hold a slash, backslash or colon, so x.jar is kept and .jar dropped. url
// must be https on exactly kHost with no user part. Scheme and host case are ignored, path case
// and query are kept, other ports pass but port 0 does not, and the name need not match fileName.
INSTANTIATE_TEST_SUITE_P(
    ReleaseList_Rules, ReleaseListEntry,
    testing::Values(
        keep("valid", [](Json&) {}),
        keep("unknown_keys", set("mirror", Json::object({{"url", "http://elsewhere.example/x.jar"}}))),
        keep("release_id_missing", erase("releaseId"), [](Release& r) { r.releaseId.clear(); }),
        keep("release_id_number", set("releaseId", 12), [](Release& r) { r.releaseId.clear(); }),
        keep("release_id_empty", set("releaseId", ""), [](Release& r) { r.releaseId.clear(); }),
        keep("unicode_texts", set("version", "1.0.3-\xC3\xA9t\xC3\xA9"), [](Release& r) { r.version = "1.0.3-\xC3\xA9t\xC3\xA9"; }),
        // Channel.
        keep("channel_beta", set("channel", "beta"), [](Release& r) { r.channel = "beta"; }),
        keep("channel_alpha", set("channel", "alpha"), [](Release& r) { r.channel = "alpha"; }),
        drop("channel_capitalised", set("channel", "Stable")), drop("channel_upper", set("channel", "BETA")),
        drop("channel_other", set("channel", "rc")), drop("channel_space", set("channel", " stable")),
        // File name.
        drop("file_slash", set("fileName", "mods/halcyon.jar")), drop("file_colon", set("fileName", "C:halcyon.jar")),
        drop("file_backslash", set("fileName", "mods\\halcyon.jar")),
        drop("file_dot_start", set("fileName", ".halcyon.jar")), drop("file_zip", set("fileName", "halcyon.zip")),
        drop("file_jar_zip", set("fileName", "halcyon.jar.zip")), drop("file_bare_jar", set("fileName", ".jar")),
        drop("file_bare_upper_jar", set("fileName", ".JAR")), drop("file_no_dot", set("fileName", "halcyonjar")),
        drop("file_trailing_space", set("fileName", "halcyon.jar ")), drop("file_four", set("fileName", "xjar")),
        keep("file_five_bytes", set("fileName", "x.jar"), [](Release& r) { r.fileName = "x.jar"; }),
        keep("file_upper_jar", set("fileName", "HALCYON.JAR"), [](Release& r) { r.fileName = "HALCYON.JAR"; }),
        keep("file_mixed_jar", set("fileName", "halcyon.JaR"), [](Release& r) { r.fileName = "halcyon.JaR"; }),
        keep("file_dot_inside", set("fileName", "halcyon-1.0.3+mc.jar"),
             [](Release& r) { r.fileName = "halcyon-1.0.3+mc.jar"; }),
        // Address.
        drop("url_plain_http", set("url", "http://" + kHost + "/a/halcyon.jar")),
        drop("url_other_host", set("url", "https://downloads.example/a/halcyon.jar")),
        drop("url_sub_host", set("url", "https://cdn." + kHost + "/a/halcyon.jar")),
        drop("url_host_suffix", set("url", "https://" + kHost + ".evil.example/a/halcyon.jar")),
        drop("url_credentials", set("url", "https://user@" + kHost + "/a/halcyon.jar")),
        drop("url_loopback_http", set("url", "http://127.0.0.1:8000/a/halcyon.jar")),
        drop("url_loopback_https", set("url", "https://127.0.0.1/a/halcyon.jar")),
        drop("url_file", set("url", "file:///tmp/halcyon.jar")), drop("url_relative", set("url", "/a/halcyon.jar")),
        drop("url_bad_port", set("url", "https://" + kHost + ":0/a.jar")),
        keep("url_other_port", set("url", "https://" + kHost + ":8443/a/halcyon.jar"),
             [](Release& r) { r.url = "https://" + kHost + ":8443/a/halcyon.jar"; }),
        keep("url_upper_case", set("url", "HTTPS://" + kHost + "/A/Halcyon.jar"),
             [](Release& r) { r.url = "HTTPS://" + kHost + "/A/Halcyon.jar"; }),
        keep("url_name_mismatch_allowed", set("url", "https://" + kHost + "/other.jar?x=1#f"),
             [](Release& r) { r.url = "https://" + kHost + "/other.jar?x=1#f"; }),
        // Checksum.
        keep("hash_upper", set("sha256", "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF")),
        keep("hash_mixed", set("sha256", "0123456789AbCdEf0123456789abcdef0123456789ABCDEF0123456789abcdeF")),
        drop("hash_63", set("sha256", kHash.substr(0, 63))), drop("hash_65", set("sha256", kHash + "0")),
        drop("hash_non_hex", set("sha256", "g" + kHash.substr(1))),
        drop("hash_space", set("sha256", " " + kHash.substr(1))),
        drop("hash_prefixed", set("sha256", "0x" + kHash.substr(2))),
        // Size.
        drop("size_0", set("sizeBytes", 0)),
        keep("size_1", set("sizeBytes", 1), [](Release& r) { r.sizeBytes = 1; }),
        keep("size_max", set("sizeBytes", 536870912), [](Release& r) { r.sizeBytes = 536870912; }),
        drop("size_over", set("sizeBytes", 536870913)), drop("size_string", set("sizeBytes", "21044144")),
        drop("size_fraction", set("sizeBytes", raw("21044144.0"))),
        drop("size_exponent", set("sizeBytes", raw("2.1044144e7"))), drop("size_negative", set("sizeBytes", -1)),
        drop("size_true", set("sizeBytes", true)), drop("size_null", set("sizeBytes", nullptr)),
        drop("size_huge", set("sizeBytes", raw("18446744073709551616"))),
        drop("size_u64_max", set("sizeBytes", raw("18446744073709551615"))),
        drop("size_missing", erase("sizeBytes")),
        // Sequence.
        keep("sequence_string", set("sequence", "42"), [](Release& r) { r.sequence = 42; }),
        keep("sequence_string_zeros", set("sequence", "0042"), [](Release& r) { r.sequence = 42; }),
        keep("sequence_string_0", set("sequence", "0"), [](Release& r) { r.sequence = 0; }),
        keep("sequence_0", set("sequence", 0), [](Release& r) { r.sequence = 0; }),
        keep("sequence_string_max", set("sequence", "18446744073709551615"),
             [](Release& r) { r.sequence = 18446744073709551615ULL; }),
        keep("sequence_number_max", set("sequence", raw("18446744073709551615")),
             [](Release& r) { r.sequence = 18446744073709551615ULL; }),
        drop("sequence_string_over", set("sequence", "18446744073709551616")),
        drop("sequence_string_far_over", set("sequence", "99999999999999999999999")),
        drop("sequence_number_over", set("sequence", raw("18446744073709551616"))),
        drop("sequence_plus", set("sequence", "+42")), drop("sequence_minus", set("sequence", "-1")),
        drop("sequence_negative", set("sequence", -1)), drop("sequence_letter", set("sequence", "4a")),
        drop("sequence_empty", set("sequence", "")), drop("sequence_space", set("sequence", " 42")),
        drop("sequence_fraction", set("sequence", raw("42.0"))), drop("sequence_exponent", set("sequence", raw("4.2e1"))),
        drop("sequence_string_fraction", set("sequence", "42.0")), drop("sequence_null", set("sequence", nullptr)),
        drop("sequence_true", set("sequence", true)), drop("sequence_missing", erase("sequence")),
        // Publication time.
        keep("published_missing", erase("publishedAt"), [](Release& r) { r.publishedAt.clear(); }),
        keep("published_invalid", set("publishedAt", "yesterday"), [](Release& r) { r.publishedAt.clear(); }),
        keep("published_no_zone", set("publishedAt", "2025-03-04T10:00:00"), [](Release& r) { r.publishedAt.clear(); }),
        keep("published_number", set("publishedAt", 1741082400), [](Release& r) { r.publishedAt.clear(); }),
        keep("published_offset", set("publishedAt", "2025-03-04T10:00:00.5+02:00"),
             [](Release& r) { r.publishedAt = "2025-03-04T10:00:00.5+02:00"; }),
        keep("published_future", set("publishedAt", "2099-03-04T10:00:00Z"),
             [](Release& r) { r.publishedAt = "2099-03-04T10:00:00Z"; }),
        // Expiry.
        keep("expires_missing", erase("expiresAt"), [](Release& r) { r.expiresAt.clear(); }),
        keep("expires_empty", set("expiresAt", ""), [](Release& r) { r.expiresAt.clear(); }),
        keep("expires_number", set("expiresAt", 1), [](Release& r) { r.expiresAt.clear(); }),
        keep("expires_hour_ahead", set("expiresAt", "2025-06-01T13:00:00Z"),
             [](Release& r) { r.expiresAt = "2025-06-01T13:00:00Z"; }),
        keep("expires_second_ahead", set("expiresAt", "2025-06-01T12:00:01Z"),
             [](Release& r) { r.expiresAt = "2025-06-01T12:00:01Z"; }),
        drop("expires_now", set("expiresAt", "2025-06-01T12:00:00Z")),
        drop("expires_past", set("expiresAt", "2025-06-01T11:00:00Z")),
        drop("expires_invalid", set("expiresAt", "yesterday")),
        drop("expires_no_zone", set("expiresAt", "2099-01-01T00:00:00")),
        // +02:00 on 14:00 is 12:00 UTC, that is now: dropped; one second later is kept.
        drop("expires_offset_now", set("expiresAt", "2025-06-01T14:00:00+02:00")),
        keep("expires_offset_after", set("expiresAt", "2025-06-01T14:00:01+02:00"),
             [](Release& r) { r.expiresAt = "2025-06-01T14:00:01+02:00"; }),
        keep("expires_negative_offset", set("expiresAt", "2025-06-01T11:30:00-01:00"),
             [](Release& r) { r.expiresAt = "2025-06-01T11:30:00-01:00"; }),
        // Requirements.
        keep("requirements_both_keys", set("requirements", Json{{"fabricLoader", ">=0.16.5"}, {"fabric", ">=0.15"}}),
             [](Release& r) { r.javaRequirement.clear(); }),
        keep("requirements_loader_key_only", set("requirements", Json{{"fabric", ">=0.15 <0.17"}}),
             [](Release& r) {
                 // The loader's own key (fabricLoader for fabric, quiltLoader for quilt) is read
                 // first, and the key named exactly after the loader is the fallback. Here
                 // fabricLoader is absent, so the fabric range is taken whole.
                 r.loaderRequirement = ">=0.15 <0.17";
                 // javaRequirement is empty in every case whose requirements object lacks a string
                 // java key.
                 r.javaRequirement.clear();
             }),
        keep("requirements_empty_loader_key", set("requirements", Json{{"fabricLoader", ""}, {"fabric", ">=0.15"}}),
             [](Release& r) {
                 // An empty fabricLoader counts as absent, so the fabric key supplies the range
                 // instead.
                 r.loaderRequirement = ">=0.15";
                 r.javaRequirement.clear();
             }),
        keep("requirements_non_string_loader_key",
             set("requirements", Json{{"fabricLoader", 16}, {"fabric", ">=0.15"}, {"java", 21}}),
             [](Release& r) {
                 // A numeric fabricLoader falls back to the fabric key, and a numeric java gives
                 // no Java range. Non-string values are not converted.
                 r.loaderRequirement = ">=0.15";
                 r.javaRequirement.clear();
             }),
        keep("requirements_java_only", set("requirements", Json{{"java", "21"}}),
             [](Release& r) {
                 // With neither loader key, the loader range is empty, and java is copied as
                 // written, without the >= that the valid entry uses.
                 r.loaderRequirement.clear();
                 r.javaRequirement = "21";
             }),
        keep("requirements_other_loader",
             [](Json& e) {
                 // Changing the loader changes which key is read: fabricLoader is ignored and
                 // quiltLoader supplies the range.
                 e["loader"] = "quilt";
                 e["requirements"] = Json{{"fabricLoader", ">=0.16.5"}, {"quiltLoader", ">=0.27"}};
             },
             [](Release& r) {
                 r.loader = "quilt";
                 r.loaderRequirement = ">=0.27";
                 r.javaRequirement.clear();
             }),
        keep("requirements_string", set("requirements", ">=0.16.5"),
             [](Release& r) {
                 // requirements must be an object. A string, or an array holding the right object,
                 // gives neither range.
                 r.loaderRequirement.clear();
                 r.javaRequirement.clear();
             }),
        keep("requirements_array", set("requirements", Json::array({Json{{"fabricLoader", ">=0.16.5"}}})),
             [](Release& r) {
                 r.loaderRequirement.clear();
                 r.javaRequirement.clear();
             }),
        keep("requirements_missing", erase("requirements"),
             [](Release& r) {
                 // With no requirements object both ranges are empty, and the entry is still kept.
                 r.loaderRequirement.clear();
                 r.javaRequirement.clear();
             }),
        // Release notes.
        keep("changelog_missing", erase("changelog"), [](Release& r) { r.changelog.clear(); }),
        keep("changelog_string", set("changelog", "Fixes."), [](Release& r) { r.changelog.clear(); }),
        keep("changelog_other_language", set("changelog", Json{{"de_de", "Korrekturen."}}),
             [](Release& r) { r.changelog.clear(); }),
        keep("changelog_non_string", set("changelog", Json{{"en_us", Json::array({"Fixes."})}}),
             [](Release& r) { r.changelog.clear(); }),
        keep("changelog_multiline", set("changelog", Json{{"en_us", "Line one.\nLine two."}}),
             [](Release& r) { r.changelog = "Line one.\nLine two."; })),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// The hash is stored in lower case whatever case the document used.
// Texts that become parts of file names and addresses (the pack's name, the
// Fabric request, the jar's name): anything that could leave its place or cut
// a name short drops the entry.
std::vector<EntryCase> hostileNameCases() {
    // Each text here must drop the entry when placed in any of the four name fields: path steps, a
    // lone dot or dot-dot, and control bytes. The nul text is built with an explicit length of 5
    // because a literal would end at the embedded NUL, leaving just 1.0.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"traversal", "1/../../../x"},
        {"slash", "a/b"},
        {"backslash", "a\\b"},
        {"dot_dot", ".."},
        {"dot", "."},
        {"nul", std::string("1.0\0x", 5)},
        {"escape", "1.0\x1b[2J"},
        {"newline", "1.0\nInstalled."},
        {"tab", "1.0\t3"},
        {"delete", "1.0\x7f"},
    };
    std::vector<EntryCase> cases;
    // 4 fields times 10 texts gives 40 drop cases, each named after the field and the text.
    for (const char* key : {"profileId", "minecraft", "loader", "version"}) {
        for (const auto& [name, text] : hostile) cases.push_back(drop(std::string(key) + "_" + name, set(key, text)));
    }
    // The file name has rules of its own; control characters join them.
    const std::vector<std::pair<std::string, std::string>> fileNames = {
        {"nul", std::string("notes.txt\0.jar", 14)},
        {"newline", "halcyon\n.jar"},
        {"escape", "halcyon\x1b.jar"},
        {"delete", "halcyon\x7f.jar"},
    };
    // Each name still ends in .jar, so only its control byte can explain the drop. The NUL name is
    // built with length 14 so the bytes after the NUL stay in the string.
    for (const auto& [name, text] : fileNames) cases.push_back(drop("fileName_" + name, set("fileName", text)));
    // Dots inside a text are fine, and so is text beyond ASCII.
    cases.push_back(keep("version_dots_inside", set("version", "1..0"), [](Release& r) { r.version = "1..0"; }));
    cases.push_back(keep("minecraft_dots", set("minecraft", "1.21.11-pre..1"),
                         [](Release& r) { r.minecraft = "1.21.11-pre..1"; }));
    return cases;
}

// Runs the generated cases on the same fixture and test body as the other entry suites.
INSTANTIATE_TEST_SUITE_P(ReleaseList_HostileNames, ReleaseListEntry, testing::ValuesIn(hostileNameCases()),
                         [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// Any mix of hex case is accepted and stored in lower case. That is why hash_upper and hash_mixed
// keep validRelease's sha256 unchanged. The other hash cases require exactly 64 hex digits, with
// no prefix or spaces.
TEST(ReleaseList, StoresTheHashInLowerCase) {
    Json entry = validEntry();
    entry["sha256"] = "ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789";
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf({entry}), defaultReleaseSource(settings::releaseHost), kNow, error);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().sha256, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
}

// ---------------------------------------------------------------------------
// Addresses with a loopback release list (--manifest-url).

struct LoopbackCase {
    std::string name;
    // The address the list was fetched from. Its scheme, host and port define the only loopback
    // origin that file addresses may use.
    std::string listUrl;
    // Must be true for any loopback file address to be accepted, even one that matches listUrl.
    bool allowLoopback;
    // Written into the valid entry's url before parsing.
    std::string fileUrl;
    bool kept;
};

void PrintTo(const LoopbackCase& c, std::ostream* out) { *out << c.name; }

class ReleaseListLoopback : public testing::TestWithParam<LoopbackCase> {};

TEST_P(ReleaseListLoopback, AcceptsOnlyTheListsOwnOrigin) {
    const LoopbackCase& c = GetParam();
    // Starts from the default source, so the release host stays accepted, then overrides only the
    // list address and the loopback switch.
    ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    source.listUrl = c.listUrl;
    source.allowLoopback = c.allowLoopback;
    Json entry = validEntry();
    entry["url"] = c.fileUrl;
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf({entry}), source, kNow, error);
    // A refused address only drops the entry; it never fails the document.
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->size(), c.kept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ReleaseList, ReleaseListLoopback,
    testing::Values(
        LoopbackCase{"same_origin", "http://127.0.0.1:8000/v1/downloads.json", true,
                     "http://127.0.0.1:8000/artifacts/sha256/x/halcyon.jar", true},
        LoopbackCase{"same_origin_without_loopback", "http://127.0.0.1:8000/v1/downloads.json", false,
                     "http://127.0.0.1:8000/artifacts/sha256/x/halcyon.jar", false},
        LoopbackCase{"other_port", "http://127.0.0.1:8000/v1/downloads.json", true,
                     "http://127.0.0.1:8001/halcyon.jar", false},
        LoopbackCase{"localhost_for_127", "http://127.0.0.1:8000/v1/downloads.json", true,
                     "http://localhost:8000/halcyon.jar", false},
        LoopbackCase{"localhost", "http://localhost:8000/v1/downloads.json", true, "http://LOCALHOST:8000/halcyon.jar",
                     true},
        LoopbackCase{"default_port_written_out", "http://127.0.0.1/v1/downloads.json", true,
                     "http://127.0.0.1:80/halcyon.jar", true},
        LoopbackCase{"list_over_https", "https://127.0.0.1:8000/v1/downloads.json", true,
                     "http://127.0.0.1:8000/halcyon.jar", false},
        LoopbackCase{"https_file_on_loopback", "https://127.0.0.1:8000/v1/downloads.json", true,
                     "https://127.0.0.1:8000/halcyon.jar", false},
        LoopbackCase{"not_loopback", "http://10.0.0.1:8000/v1/downloads.json", true, "http://10.0.0.1:8000/halcyon.jar",
                     false},
        LoopbackCase{"unparseable_list_url", "", true, "http://127.0.0.1/halcyon.jar", false},
        LoopbackCase{"release_host_still_accepted", "http://127.0.0.1:8000/v1/downloads.json", true,
                     "https://" + kHost + "/artifacts/halcyon.jar", true}),
    [](const testing::TestParamInfo<LoopbackCase>& info) { return info.param.name; });

// The release host is taken from the source, not the build setting. With it set to mirror.example,
// validEntry's address on kHost is dropped, and the mirror entry on a non-default port is the one
// left.
TEST(ReleaseList, ReleaseHostComesFromTheSource) {
    ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    source.releaseHost = "mirror.example";
    Json onMirror = validEntry();
    onMirror["url"] = "https://mirror.example:444/halcyon.jar";
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(documentOf({validEntry(), onMirror}), source, kNow, error);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().url, "https://mirror.example:444/halcyon.jar");
}

// ---------------------------------------------------------------------------
// Choosing the release.

struct Candidate {
    // Defaults give the valid profile and the stable channel. A case differs from C only in the
    // fields its builder calls change.
    std::string profileId = "halcyon-default";
    std::string channel = "stable";
    std::uint64_t sequence = 1;
    // An empty publication time, which the pick rules count as time zero.
    std::string publishedAt = "";
    std::string version = "1.0.0";

    // Each builder copies *this and changes one field, so calls chain, as in C.seq(2).at(kEarly),
    // without altering C.
    Candidate profile(std::string value) const { Candidate c = *this; c.profileId = std::move(value); return c; }
    Candidate chan(std::string value) const { Candidate c = *this; c.channel = std::move(value); return c; }
    Candidate seq(std::uint64_t value) const { Candidate c = *this; c.sequence = value; return c; }
    Candidate at(std::string value) const { Candidate c = *this; c.publishedAt = std::move(value); return c; }
    Candidate ver(std::string value) const { Candidate c = *this; c.version = std::move(value); return c; }
};

// The default candidate that every pick case starts from.
const Candidate C;

struct PickCase {
    std::string name;
    std::vector<Candidate> list;
    int expected;  // index into list, or -1 for nothing
    // The profile passed to pickRelease. Only entries with exactly this profileId compete.
    std::string profileId = "halcyon-default";
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class ReleasePick : public testing::TestWithParam<PickCase> {};

// Other fields come from validRelease, so only the five candidate fields can decide the pick.
TEST_P(ReleasePick, ChoosesTheExpectedEntry) {
    const PickCase& c = GetParam();
    ReleaseList list;
    for (std::size_t i = 0; i < c.list.size(); ++i) {
        Release release = validRelease();
        release.profileId = c.list[i].profileId;
        release.channel = c.list[i].channel;
        release.sequence = c.list[i].sequence;
        release.publishedAt = c.list[i].publishedAt;
        release.version = c.list[i].version;
        // A unique id per position lets the check report which entry won.
        release.releaseId = "entry-" + std::to_string(i);
        list.push_back(release);
    }
    const std::optional<Release> picked = pickRelease(list, c.profileId);
    if (c.expected < 0) {
        // The releaseId is only streamed when the check fails, that is when a release came back,
        // so the dereference has a value.
        EXPECT_FALSE(picked.has_value()) << picked->releaseId;
    } else {
        ASSERT_TRUE(picked.has_value());
        EXPECT_EQ(picked->releaseId, "entry-" + std::to_string(c.expected));
        // Also compares the whole release, so the returned entry must equal the list element field
        // for field.
        EXPECT_EQ(*picked, list[static_cast<std::size_t>(c.expected)]);
    }
}

// kLate is 3600 seconds after kEarly. In publication_offset, the +02:00 time is 7200 seconds
// before kLate, so it loses to kEarly. In publication_fraction the fraction is ignored, and the
// first entry wins the tie.
const std::string kEarly = "2025-03-04T09:00:00Z";
const std::string kLate = "2025-03-04T10:00:00Z";

// Only exact, case-sensitive profile matches count. Channels rank stable, then beta, then alpha;
// any other channel is ignored, and a higher sequence never lifts a lower channel. Within the best
// channel the highest unsigned sequence wins, then the later publishedAt, then the higher version.
// An empty or refused time counts as 0, so it beats a time before 1970. 1.0.10 beats 1.0.9, a
// pre-release loses to its release, and build metadata ties. A full tie keeps the earliest entry.
INSTANTIATE_TEST_SUITE_P(
    ReleaseList, ReleasePick,
    testing::Values(
        PickCase{"empty", {}, -1},
        PickCase{"one", {C}, 0},
        PickCase{"sequence_9_after_7", {C.seq(7), C.seq(9)}, 1},
        PickCase{"sequence_9_before_7", {C.seq(9), C.seq(7)}, 0},
        PickCase{"sequence_unsigned", {C.seq(1), C.seq(18446744073709551615ULL), C.seq(2)}, 1},
        PickCase{"sequence_beats_publication", {C.seq(2).at(kEarly), C.seq(1).at(kLate)},
                 0},
        PickCase{"sequence_beats_version", {C.seq(2).ver("1.0.0"), C.seq(1).ver("9.0.0")}, 0},
        PickCase{"later_publication_second", {C.at(kEarly), C.at(kLate)}, 1},
        PickCase{"later_publication_first", {C.at(kLate), C.at(kEarly)}, 0},
        PickCase{"publication_beats_version",
                 {C.at(kLate).ver("1.0.0"), C.at(kEarly).ver("2.0.0")}, 0},
        PickCase{"publication_over_empty", {C.at(""), C.at(kEarly)}, 1},
        PickCase{"empty_over_before_1970", {C.at(""), C.at("1969-12-31T23:59:59Z")}, 0},
        PickCase{"refused_publication_is_zero",
                 {C.at("garbage").ver("1.0.0"), C.at("").ver("1.0.1")}, 1},
        PickCase{"publication_offset", {C.at("2025-03-04T10:00:00+02:00"), C.at(kEarly)}, 1},
        PickCase{"publication_fraction", {C.at("2025-03-04T10:00:00.9Z"), C.at(kLate)}, 0},
        PickCase{"higher_version_second", {C.ver("1.0.9"), C.ver("1.0.10")}, 1},
        PickCase{"higher_version_first", {C.ver("1.0.10"), C.ver("1.0.9")}, 0},
        PickCase{"prerelease_lower", {C.ver("1.1.0-beta"), C.ver("1.1.0")}, 1},
        PickCase{"build_metadata_ties", {C.ver("1.0.0+a"), C.ver("1.0.0+b")}, 0},
        PickCase{"full_tie_first", {C, C, C}, 0},
        PickCase{"only_beta", {C.chan("beta")}, 0},
        PickCase{"only_alpha", {C.chan("alpha")}, 0},
        PickCase{"stable_beats_beta", {C.chan("beta").seq(100), C.chan("stable").seq(1)}, 1},
        PickCase{"beta_beats_alpha", {C.chan("alpha").seq(100), C.chan("beta").seq(1)}, 1},
        PickCase{"best_beta", {C.chan("alpha").seq(9), C.chan("beta").seq(3), C.chan("beta").seq(5)}, 2},
        PickCase{"unknown_channel_ignored", {C.chan("rc").seq(9), C.chan("alpha").seq(1)}, 1},
        PickCase{"other_profile_only", {C.profile("other")}, -1},
        PickCase{"profile_case_sensitive", {C.profile("Halcyon-default")}, -1},
        PickCase{"other_profile_ignored",
                 {C.profile("other").seq(9), C.seq(1), C.profile("other").chan("stable").seq(99)},
                 1},
        PickCase{"requested_profile", {C.seq(9), C.profile("other").seq(1)}, 1, "other"},
        PickCase{"empty_profile_requested", {C.profile(""), C}, 0, ""}),
    [](const testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Time stamps.

struct TimestampCase {
    std::string name;
    // Passed to parseTimestamp whole. trailing_nul uses an explicit length of 21 so the NUL is
    // part of the text.
    std::string text;
    // Seconds since the Unix epoch, or nullopt where parseTimestamp must refuse the text.
    std::optional<std::int64_t> expected;
};

void PrintTo(const TimestampCase& c, std::ostream* out) { *out << c.name; }

class Timestamp : public testing::TestWithParam<TimestampCase> {};

// Dates roll past the month's end. Day 31 of a 28-day month gives 1740960000, one day and ten
// hours before kMarch4, three days past that month's end. Second 60 rolls into the next minute.
// Year 0 is a leap year, so year_0_march is 5184000 seconds, 60 days, after year_0.
TEST_P(Timestamp, ReadsOrRefuses) { EXPECT_EQ(parseTimestamp(GetParam().text), GetParam().expected); }

// Base for the offset cases. The offset is subtracted, so +02:00 gives kMarch4 - 7200 and +05:30
// gives kMarch4 - 19800.
constexpr std::int64_t kMarch4 = 1741082400;  // 2025-03-04T10:00:00Z

// The accepted form is a four-digit year, then two-digit month, day, hour, minute and second, with
// T or t between date and time. An optional dot with zero or more ignored digits may follow, then
// Z, z, or a sign with HH:MM. Month runs 1 to 12, day 1 to 31, hour below 24, minute below 60,
// second up to 60. Offset digits are not range-checked: +99:99 subtracts 99 × 3600 + 99 × 60 =
// 362340 seconds. Nothing may come before or after the text.
INSTANTIATE_TEST_SUITE_P(
    Timestamps, Timestamp,
    testing::Values(
        TimestampCase{"epoch", "1970-01-01T00:00:00Z", 0},
        TimestampCase{"before_epoch", "1969-12-31T23:59:59Z", -1},
        TimestampCase{"utc", "2025-03-04T10:00:00Z", kMarch4},
        TimestampCase{"lower_case_t_z", "2025-03-04t10:00:00z", kMarch4},
        TimestampCase{"plus_two", "2025-03-04T10:00:00+02:00", kMarch4 - 7200},
        TimestampCase{"minus_two", "2025-03-04T10:00:00-02:00", kMarch4 + 7200},
        TimestampCase{"minus_zero", "2025-03-04T10:00:00-00:00", kMarch4},
        TimestampCase{"minutes_offset", "2025-03-04T10:00:00+05:30", kMarch4 - 19800},
        TimestampCase{"unchecked_offset", "2025-03-04T10:00:00+99:99", kMarch4 - 99 * 3600 - 99 * 60},
        TimestampCase{"fraction", "2025-03-04T10:00:00.123Z", kMarch4},
        TimestampCase{"long_fraction_offset", "2025-03-04T10:00:00.123456789+02:00", kMarch4 - 7200},
        TimestampCase{"empty_fraction", "2025-03-04T10:00:00.Z", kMarch4},
        TimestampCase{"empty_fraction_offset", "2025-03-04T10:00:00.+00:00", kMarch4},
        TimestampCase{"leap_day", "2024-02-29T00:00:00Z", 1709164800},
        TimestampCase{"day_31_of_february", "2025-02-31T00:00:00Z", 1740960000},
        TimestampCase{"leap_second", "2000-02-29T23:59:60Z", 951868800},
        TimestampCase{"year_0", "0000-01-01T00:00:00Z", -62167219200},
        TimestampCase{"year_0_march", "0000-03-01T00:00:00Z", -62162035200},
        TimestampCase{"year_9999", "9999-12-31T23:59:59Z", 253402300799},
        TimestampCase{"empty", "", std::nullopt},
        TimestampCase{"no_zone", "2025-03-04T10:00:00", std::nullopt},
        TimestampCase{"date_only", "2025-03-04", std::nullopt},
        TimestampCase{"space_separator", "2025-03-04 10:00:00Z", std::nullopt},
        TimestampCase{"short_month", "2025-3-04T10:00:00Z", std::nullopt},
        TimestampCase{"month_0", "2025-00-04T10:00:00Z", std::nullopt},
        TimestampCase{"month_13", "2025-13-04T10:00:00Z", std::nullopt},
        TimestampCase{"day_0", "2025-03-00T10:00:00Z", std::nullopt},
        TimestampCase{"day_32", "2025-03-32T10:00:00Z", std::nullopt},
        TimestampCase{"hour_24", "2025-03-04T24:00:00Z", std::nullopt},
        TimestampCase{"minute_60", "2025-03-04T10:60:00Z", std::nullopt},
        TimestampCase{"second_61", "2025-03-04T10:00:61Z", std::nullopt},
        TimestampCase{"letter_in_year", "20a5-03-04T10:00:00Z", std::nullopt},
        TimestampCase{"sign_in_year", "-025-03-04T10:00:00Z", std::nullopt},
        TimestampCase{"sign_in_hour", "2025-03-04T+1:00:00Z", std::nullopt},
        TimestampCase{"double_zone", "2025-03-04T10:00:00ZZ", std::nullopt},
        TimestampCase{"trailing_space", "2025-03-04T10:00:00Z ", std::nullopt},
        TimestampCase{"leading_space", " 2025-03-04T10:00:00Z", std::nullopt},
        TimestampCase{"trailing_text", "2025-03-04T10:00:00Zjunk", std::nullopt},
        TimestampCase{"trailing_nul", std::string("2025-03-04T10:00:00Z\0", 21), std::nullopt},
        TimestampCase{"offset_without_colon", "2025-03-04T10:00:00+0200", std::nullopt},
        TimestampCase{"offset_short", "2025-03-04T10:00:00+02:0", std::nullopt},
        TimestampCase{"offset_long", "2025-03-04T10:00:00+02:000", std::nullopt},
        TimestampCase{"offset_letter", "2025-03-04T10:00:00+2a:00", std::nullopt},
        TimestampCase{"offset_dash", "2025-03-04T10:00:00+02-00", std::nullopt},
        TimestampCase{"offset_space", "2025-03-04T10:00:00 02:00", std::nullopt},
        TimestampCase{"fraction_without_zone", "2025-03-04T10:00:00.123", std::nullopt},
        TimestampCase{"comma_fraction", "2025-03-04T10:00:00,5Z", std::nullopt},
        TimestampCase{"fraction_letter", "2025-03-04T10:00:00.1aZ", std::nullopt},
        TimestampCase{"no_seconds", "2025-03-04T10:00Z", std::nullopt},
        TimestampCase{"lower_case_zone_name", "2025-03-04T10:00:00UTC", std::nullopt}),
    [](const testing::TestParamInfo<TimestampCase>& info) { return info.param.name; });

}  // namespace
}  // namespace halcyon
