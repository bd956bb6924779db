/*
 * Checks the helpers that turn release fields into display text: channel and loader names,
 * requirement strings, byte sizes, dates, a progress line and ASCII upper-casing. Each table pairs
 * an input with its exact expected text. Rows show unrecognised names and requirements returned as
 * given (requirements trimmed), and dates that fail validation returned as "".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "release/labels.h"

namespace halcyon {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << "\"" << c.input << "\""; }

// Only the exact lower-case names get a capitalised label; "BETA", "stable " and unknown channels
// pass through unchanged.
class ChannelLabel : public testing::TestWithParam<TextCase> {};
TEST_P(ChannelLabel, Names) { EXPECT_EQ(channelLabel(GetParam().input), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Labels, ChannelLabel,
                         testing::Values(TextCase{"stable", "Stable"}, TextCase{"beta", "Beta"},
                                         TextCase{"alpha", "Alpha"}, TextCase{"Stable", "Stable"},
                                         TextCase{"BETA", "BETA"}, TextCase{"stable ", "stable "},
                                         TextCase{"nightly", "nightly"}, TextCase{"", ""}));

// Loader names follow the channel rule, with "neoforge" written as "NeoForge".
class LoaderLabel : public testing::TestWithParam<TextCase> {};
TEST_P(LoaderLabel, Names) { EXPECT_EQ(loaderLabel(GetParam().input), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Labels, LoaderLabel,
                         testing::Values(TextCase{"fabric", "Fabric"}, TextCase{"quilt", "Quilt"},
                                         TextCase{"neoforge", "NeoForge"}, TextCase{"forge", "Forge"},
                                         TextCase{"Fabric", "Fabric"}, TextCase{"FORGE", "FORGE"},
                                         TextCase{"liteloader", "liteloader"}, TextCase{"", ""}));

// Surrounding spaces are trimmed first. Then a lone ">=", "<=" or "=", followed by optional spaces
// and a version starting with a digit (even "1.0.0-beta+7"), is rewritten: "  >=0.16.5  " gives
// "0.16.5 or newer". Strict ">" or "<", ranges, wildcards, caret, tilde, doubled operators and
// bare operators come back trimmed but otherwise unchanged.
class RequirementLabel : public testing::TestWithParam<TextCase> {};
TEST_P(RequirementLabel, Shows) { EXPECT_EQ(requirementLabel(GetParam().input), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Labels, RequirementLabel,
    testing::Values(TextCase{">=0.16.5", "0.16.5 or newer"}, TextCase{"  >=0.16.5  ", "0.16.5 or newer"},
                    TextCase{">= 0.16.5", "0.16.5 or newer"}, TextCase{"<=17", "17 or older"},
                    TextCase{"<=  17 ", "17 or older"}, TextCase{"=21", "21"}, TextCase{"= 21", "21"},
                    TextCase{">17", ">17"}, TextCase{"<17", "<17"}, TextCase{">=0.16.5 <0.18", ">=0.16.5 <0.18"},
                    TextCase{">=", ">="}, TextCase{"  >=  ", ">="}, TextCase{"<=", "<="}, TextCase{"=", "="},
                    TextCase{">=x", ">=x"}, TextCase{">=*", ">=*"}, TextCase{">=1.*", ">=1.*"},
                    TextCase{">=1,<2", ">=1,<2"}, TextCase{">=1^", ">=1^"}, TextCase{">=1~", ">=1~"},
                    TextCase{">==1", ">==1"}, TextCase{"==1", "==1"}, TextCase{"=>1", "=>1"},
                    TextCase{"0.16.5", "0.16.5"}, TextCase{" 0.16.5 ", "0.16.5"}, TextCase{"*", "*"},
                    TextCase{"~0.16", "~0.16"}, TextCase{"", ""}, TextCase{"   ", ""},
                    TextCase{">=1.0.0-beta+7", "1.0.0-beta+7 or newer"}));

struct SizeCase {
    std::uint64_t bytes;
    std::string expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.bytes; }

class SizeLabel : public testing::TestWithParam<SizeCase> {};
// Sizes use steps of 1000, rounded to one decimal, with a trailing ".0" dropped: 1049 bytes is
// 1.049 KB, shown as "1 KB", while 1051 gives "1.1 KB". When rounding reaches 1000, the next unit
// is used, so 999951 gives "1 MB" while 999949 stays "999.9 KB". GB is the largest unit, hence
// "5000 GB".
TEST_P(SizeLabel, Formats) {
    const std::string label = formatSize(GetParam().bytes);
    EXPECT_EQ(label, GetParam().expected);
    // Every label, up to the largest 64-bit value, must fit in 31 characters.
    EXPECT_LE(label.size(), 31u);
}
INSTANTIATE_TEST_SUITE_P(
    Labels, SizeLabel,
    testing::Values(SizeCase{0, "0 B"}, SizeCase{1, "1 B"}, SizeCase{999, "999 B"}, SizeCase{1000, "1 KB"},
                    SizeCase{1049, "1 KB"}, SizeCase{1051, "1.1 KB"}, SizeCase{1499, "1.5 KB"},
                    SizeCase{1500, "1.5 KB"}, SizeCase{999949, "999.9 KB"}, SizeCase{999951, "1 MB"},
                    SizeCase{999999, "1 MB"}, SizeCase{1000000, "1 MB"}, SizeCase{1500000, "1.5 MB"},
                    SizeCase{21044144, "21 MB"}, SizeCase{536870912, "536.9 MB"},
                    SizeCase{999999999, "1 GB"}, SizeCase{1073741824, "1.1 GB"},
                    SizeCase{5000000000000ULL, "5000 GB"},
                    SizeCase{std::numeric_limits<std::uint64_t>::max(), "18446744073.7 GB"}));

// Dates must start with a four-digit year, a two-digit month and a two-digit day separated by "-".
// Anything after those ten characters is ignored, while a leading space, another separator or a
// non-digit gives "". A day past its month's length also gives "", including the leap day in a
// year that is not a leap year: century years qualify only when divisible by 400, so 1900 is
// refused and 2000 accepted. A year with leading zeros prints as a plain number.
class DateLabel : public testing::TestWithParam<TextCase> {};
TEST_P(DateLabel, Formats) { EXPECT_EQ(formatDate(GetParam().input), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(
    Labels, DateLabel,
    testing::Values(TextCase{"2025-03-04T10:00:00Z", "March 4, 2025"}, TextCase{"2025-03-04", "March 4, 2025"},
                    TextCase{"2025-03-04anything", "March 4, 2025"}, TextCase{"2024-02-29", "February 29, 2024"},
                    TextCase{"2000-02-29", "February 29, 2000"}, TextCase{"2023-02-29", ""},
                    TextCase{"1900-02-29", ""}, TextCase{"2025-00-10", ""}, TextCase{"2025-13-10", ""},
                    TextCase{"2025-1-10", ""}, TextCase{"2025-01-1", ""}, TextCase{"", ""},
                    TextCase{"2025-04-31", ""}, TextCase{"2025-04-30", "April 30, 2025"},
                    TextCase{"2025-01-00", ""}, TextCase{"2025-12-31", "December 31, 2025"},
                    TextCase{"2025-01-01", "January 1, 2025"}, TextCase{"2025/01/01", ""},
                    TextCase{"20a5-01-01", ""}, TextCase{"2025-0a-01", ""}, TextCase{"2025-01-0a", ""},
                    TextCase{"0099-05-06", "May 6, 99"}, TextCase{"2025-06-15", "June 15, 2025"},
                    TextCase{"2025-07-15", "July 15, 2025"}, TextCase{"2025-08-15", "August 15, 2025"},
                    TextCase{"2025-09-15", "September 15, 2025"}, TextCase{"2025-10-15", "October 15, 2025"},
                    TextCase{"2025-11-15", "November 15, 2025"}, TextCase{" 2025-11-15", ""}));

// Joins two formatSize labels with " of "; 21044144 bytes rounds to 21.0 MB and prints as "21 MB".
TEST(Labels, ProgressDetailJoinsTwoSizes) {
    EXPECT_EQ(progressDetail(1500000, 21044144), "1.5 MB of 21 MB");
    EXPECT_EQ(progressDetail(0, 21044144), "0 B of 21 MB");
    EXPECT_EQ(progressDetail(999, 1000), "999 B of 1 KB");
}

// Only 'a' to 'z' change. Their neighbours '`' and '{', as well as non-ASCII bytes, stay as they
// are, and an embedded NUL is kept, so the length never shrinks.
class UpperAscii : public testing::TestWithParam<TextCase> {};
TEST_P(UpperAscii, TouchesOnlyAsciiLetters) { EXPECT_EQ(toUpperAscii(GetParam().input), GetParam().expected); }
INSTANTIATE_TEST_SUITE_P(Labels, UpperAscii,
                         testing::Values(TextCase{"install", "INSTALL"}, TextCase{"Hello, World 1!", "HELLO, WORLD 1!"},
                                         TextCase{"", ""}, TextCase{"az{`@[AZ", "AZ{`@[AZ"},
                                         TextCase{"g\xC3\xA4ste", "G\xC3\xA4STE"},
                                         TextCase{std::string("a\0b", 3), std::string("A\0B", 3)}));

}  // namespace
}  // namespace halcyon
