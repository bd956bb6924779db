/*
 * Checks the release version helpers against tables of cases: compareVersions for ordering,
 * displayVersion for the shown text, and satisfiesRequirement for matching a version against a
 * requirement string. Each ordering case is run in both argument orders, so the tables also assert
 * that swapping the arguments negates the result. A separate test compares every pair from one
 * sorted list, which checks that the ordering is consistent across many versions at once. The
 * cases show the rules the helpers keep: numeric parts compare as numbers, text parts outrank
 * numbers, pre-releases sort before their release, and build metadata is ignored.
 */
#include <gtest/gtest.h>

#include <string>

#include "release/versions.h"

namespace halcyon {
namespace {

// The expected value must be exactly -1, 0 or 1, because the mirror check compares the swapped
// call against its exact negation.
struct CompareCase {
    std::string a;
    std::string b;
    int expected;
};

// GoogleTest calls this to name a failing parameter, so a failure prints the whole call instead of
// a byte dump of the struct.
void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << "compareVersions(\"" << c.a << "\", \"" << c.b << "\") == " << c.expected;
}

class VersionCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(VersionCompare, GivesTheOrderAndItsMirror) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(compareVersions(c.a, c.b), c.expected);
    // A 0 case is also checked with the arguments swapped, and a 1 case must give exactly -1 when
    // swapped.
    EXPECT_EQ(compareVersions(c.b, c.a), -c.expected);
}

// Worked examples: "0.16.10" beats "0.16.9" because 10 > 9 as numbers, although the text "10"
// sorts before "9". An empty pre-release after "-" still sorts below the plain release. "" equals
// "0" because missing parts count as zero. "1.2000000000000" beats "1.9999" because its 13-digit
// part is compared as text, and text outranks any number.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionCompare,
    testing::Values(
        // Edge cases that matter for ordering releases and loaders.
        CompareCase{"1.0.3", "1.0.3", 0}, CompareCase{"0.16.10", "0.16.9", 1},
        CompareCase{"1.0.0-beta", "1.0.0", -1}, CompareCase{"1.0.0", "1.0.0-", 1},
        CompareCase{"1.0.0+a", "1.0.0+b", 0}, CompareCase{"2", "1.99", 1}, CompareCase{"", "0", 0},
        CompareCase{"1.a", "1.0", 1}, CompareCase{"1.b", "1.a", 1},
        CompareCase{"1.2000000000000", "1.9999", 1},
        // Consequences listed with the algorithm.
        CompareCase{"1.21", "1.21.0", 0}, CompareCase{"1.21", "1.21.0.0", 0}, CompareCase{"1.0.10", "1.0.9", 1},
        CompareCase{"1.0.0-rc.2", "1.0.0-rc.10", -1}, CompareCase{"1.0.0-alpha", "1.0.0-beta", -1},
        CompareCase{"1.0.0-alpha", "1.0.0-alpha.1", -1}, CompareCase{"1.0.0+build.7", "1.0.0", 0},
        CompareCase{"v1.2", "1.2", 1},
        // Leading zeros, empty parts, trailing dots.
        CompareCase{"01", "1", 0}, CompareCase{"1.01.001", "1.1.1", 0}, CompareCase{"1..2", "1.0.2", 0},
        CompareCase{"1.", "1", 0}, CompareCase{".1", "0.1", 0}, CompareCase{"", "", 0},
        CompareCase{"", "0.0.0", 0}, CompareCase{"", "0.0.1", -1}, CompareCase{"1.", "1.a", -1},
        // The 10^12 boundary: 10^12 itself is a number, one more is text.
        CompareCase{"1000000000000", "999999999999", 1}, CompareCase{"1000000000001", "1000000000000", 1},
        CompareCase{"1000000000001", "a", -1}, CompareCase{"0001000000000000", "1000000000000", 0},
        CompareCase{"99999999999999999999999", "1", 1},
        // Text parts compare bytes, unsigned, shorter prefix first.
        CompareCase{"a", "b", -1}, CompareCase{"ab", "a", 1}, CompareCase{"B", "a", -1},
        CompareCase{"1a", "1b", -1}, CompareCase{"\xC3\xA9", "z", 1}, CompareCase{"-1", "1", -1},
        // Pre-release parts.
        CompareCase{"1.0.0-1", "1.0.0-2", -1}, CompareCase{"1.0.0-2", "1.0.0-beta", -1},
        CompareCase{"1.0.0-", "1.0.0-0", 0}, CompareCase{"1.0.0-beta-2", "1.0.0-beta-10", 1},
        CompareCase{"1.0.1-alpha", "1.0.0", 1}, CompareCase{"1.0-rc", "1.0.0-rc", 0},
        // Build metadata never counts, even with a "-" inside it.
        CompareCase{"1.0.0+build-1", "1.0.0", 0}, CompareCase{"+1", "", 0}, CompareCase{"1.0.0-rc+7", "1.0.0-rc", 0},
        // The installer update decisions.
        CompareCase{"0.1.3", "0.1.3", 0}, CompareCase{"0.1.2", "0.1.3", -1}, CompareCase{"0.1.10", "0.1.3", 1},
        CompareCase{"0.2", "0.1.3", 1}, CompareCase{"0.1.3-beta", "0.1.3", -1}));

// The 16 entries give 256 comparisons. "v1" sorts last because a leading text part outranks any
// number, including "2".
TEST(Versions, OrderIsTransitiveOverASortedSample) {
    const char* sorted[] = {"", "0.1", "0.9", "0.10", "1.0.0-", "1.0.0-1", "1.0.0-alpha", "1.0.0-alpha.1",
                            "1.0.0-beta", "1.0.0", "1.0.1", "1.1", "1.a", "1.b", "2", "v1"};
    // The count comes from the array size, so new entries need no other change.
    const std::size_t count = sizeof sorted / sizeof sorted[0];
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            // The expected result comes only from the two positions, so no two entries may compare
            // equal, and every entry must sit strictly above the one before it.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(compareVersions(sorted[i], sorted[j]), expected) << sorted[i] << " vs " << sorted[j];
        }
    }
}

struct DisplayCase {
    std::string version;
    std::string expected;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << "\"" << c.version << "\""; }

class VersionDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(VersionDisplay, DropsBuildMetadata) { EXPECT_EQ(displayVersion(GetParam().version), GetParam().expected); }

// Everything from the first "+" is dropped. "1.0.3-rc.1+a+b" keeps "1.0.3-rc.1", and "+meta"
// leaves an empty string.
INSTANTIATE_TEST_SUITE_P(Versions, VersionDisplay,
                         testing::Values(DisplayCase{"1.0.3", "1.0.3"}, DisplayCase{"1.0.3+build.7", "1.0.3"},
                                         DisplayCase{"1.0.3-rc.1+a+b", "1.0.3-rc.1"}, DisplayCase{"+meta", ""},
                                         DisplayCase{"+", ""}, DisplayCase{"", ""}, DisplayCase{"1.0+", "1.0"}));

// The requirement is a whitespace-separated list of terms, and the version must satisfy all of
// them.
struct RequirementCase {
    std::string version;
    std::string requirement;
    bool expected;
};

void PrintTo(const RequirementCase& c, std::ostream* out) {
    *out << "\"" << c.version << "\" against \"" << c.requirement << "\"";
}

class VersionRequirement : public testing::TestWithParam<RequirementCase> {};

TEST_P(VersionRequirement, Matches) {
    EXPECT_EQ(satisfiesRequirement(GetParam().version, GetParam().requirement), GetParam().expected);
}

// An empty or all-space requirement matches any version, but "*" matches none. A bare version
// means equality. "0.16.5+build" meets "=0.16.5" because build metadata is ignored, while
// "0.16.5-beta" is below 0.16.5. In ">= 0.16.5" the space splits the operator from its version, so
// the term fails.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionRequirement,
    testing::Values(
        RequirementCase{"0.16.5", ">=0.16.5", true}, RequirementCase{"0.16.4", ">=0.16.5", false},
        RequirementCase{"0.17.0", ">=0.16.5 <0.18", true}, RequirementCase{"0.18.0", ">=0.16.5 <0.18", false},
        RequirementCase{"0.16.4", ">=0.16.5 <0.18", false}, RequirementCase{"0.1", "", true},
        RequirementCase{"", "", true}, RequirementCase{"0.1", "    ", true}, RequirementCase{"0.16.5", "*", false},
        RequirementCase{"0.16.5", "0.16.5", true}, RequirementCase{"0.16.6", "0.16.5", false},
        RequirementCase{"0.16.5", "=0.16.5", true}, RequirementCase{"0.16.5+build", "=0.16.5", true},
        RequirementCase{"0.16.5", "<=0.16.5", true}, RequirementCase{"0.16.6", "<=0.16.5", false},
        RequirementCase{"0.16.6", ">0.16.5", true}, RequirementCase{"0.16.5", ">0.16.5", false},
        RequirementCase{"0.16.4", "<0.16.5", true}, RequirementCase{"0.16.5", "<0.16.5", false},
        RequirementCase{"0.16.5-beta", "<0.16.5", true},
        // An operator apart from its version, a lone operator, ranges of other syntaxes.
        RequirementCase{"0.16.5", ">= 0.16.5", false}, RequirementCase{"0.16.5", ">=", false},
        RequirementCase{"0.16.5", "~0.16.5", false}, RequirementCase{"0.16.5", "^0.16.5", false},
        RequirementCase{"0.16.5", ">=v0.16.5", false}, RequirementCase{"0.16.5", "==0.16.5", false},
        RequirementCase{"0.16.5", "=>0.16.5", false}, RequirementCase{"0.16.5", ">=0.16.5,<0.18", false},
        // Spaces around and between terms.
        RequirementCase{"0.17", "  >=0.16.5    <0.18  ", true}, RequirementCase{"0.17", ">=0.16.5 <0.18 *", false},
        RequirementCase{"21", ">=17", true}, RequirementCase{"17", ">=21", false},
        RequirementCase{"1.21.11", ">=1.21.9 <=1.21.11", true}));

}  // namespace
}  // namespace halcyon
