// Measuring, wrapping and shortening text with the real embedded fonts.
#include <gtest/gtest.h>

#include "support/window/offscreen_picture.h"
#include "ui/palette.h"
#include "ui/text.h"

namespace halcyon::test {
namespace {

// style() builds a TextStyle from the embedded fonts of the suite's shared host, always in the
// Text colour, so that each test only chooses the face, size and tracking.
class TextLayout : public OffscreenSuite {
protected:
    static TextStyle style(FontFace face, float size, float tracking = 0) {
        return TextStyle{&host->uiAssets().fonts[face], size, tracking, Palette::Text};
    }
};

// Checks only the structure: the lead byte gives the length (below 0x80 one, 0xC0 and up two, 0xE0
// three, 0xF0 four), and each following byte must match 10xxxxxx. A stray continuation byte as
// lead gives length 0 and fails. For example, 0xC3 then 0xA4: length 2, and 0xA4 & 0xC0 is 0x80,
// so it passes.
bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A sequence cut off by the end of the text also fails.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

TEST_F(TextLayout, TrackingAddsOneStepBetweenEachPairOfCharacters) {
    for (FontFace face : {NotoBold, PixelMedium}) {
        // Empty text has no pairs, so tracking adds nothing and both widths are 0.
        EXPECT_EQ(measureText(style(face, 12), ""), 0);
        EXPECT_EQ(measureText(style(face, 12, 0.08f), ""), 0);
        // n characters: n - 1 steps of tracking x size; a byte that does not decode counts as one.
        for (const auto& [text, characters] : std::vector<std::pair<std::string, int>>{
                 {"HALCYON", 7}, {"A", 1}, {"\xC3\xA9t\xC3\xA9\xE2\x80\xA6", 4}, {"a\xFF" "b", 3}}) {
            // Subtracting the untracked width leaves only the tracking: for "HALCYON", 6 steps of
            // 0.5 x 12 give 36.
            const float plain = measureText(style(face, 12), text);
            const float tracked = measureText(style(face, 12, 0.5f), text);
            EXPECT_GT(plain, 0) << text;
            EXPECT_NEAR(tracked - plain, float(characters - 1) * 0.5f * 12, 0.01f) << text;
        }
        // The size factor: a style twice as large measures twice as wide.
        EXPECT_NEAR(measureText(style(face, 24), "HALCYON") / measureText(style(face, 12), "HALCYON"), 2.0f, 0.1f);
    }
}

struct WrapCase {
    std::string label;
    std::string text;
    // An empty widthOf makes the width 10000, so only newlines break.
    std::string widthOf;  // the width is this text's width; empty: very wide
    std::vector<std::string> lines;
};

// gtest prints a parameter through PrintTo, so failures show just the label.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.label; }

class Wrap : public TextLayout, public testing::WithParamInterface<WrapCase> {};

TEST_P(Wrap, BreaksAtSpacesAndNewlines) {
    const WrapCase& c = GetParam();
    const TextStyle body = style(NotoRegular, 14);
    // Measuring a reference string places the limit exactly at that text's width, which is what
    // the "exact fit" case relies on.
    const float width = c.widthOf.empty() ? 10000.0f : measureText(body, c.widthOf);
    // wrapLines returns views, so c.text must outlive them; GetParam's reference keeps it alive
    // for the test.
    const std::vector<std::string_view> lines = wrapLines(body, c.text, width);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
    for (std::string_view line : lines) {  // every line is a view into the text itself
        EXPECT_GE(line.data(), c.text.data());
        EXPECT_LE(line.data() + line.size(), c.text.data() + c.text.size());
    }
}

// Empty text still gives one empty line, and a final newline adds an empty line after it. A word
// wider than the limit stays whole on its own line. At a break only one space is dropped, so "m
// i" keeps " i".
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    testing::Values(WrapCase{"empty", "", "", {""}}, WrapCase{"trailing newline", "a\n", "", {"a", ""}},
                    WrapCase{"only a newline", "\n", "", {"", ""}},
                    WrapCase{"paragraphs", "first line\n\nthird", "", {"first line", "", "third"}},
                    WrapCase{"fits whole", "one two three", "", {"one two three"}},
                    WrapCase{"greedy", "one two three four", "one two three", {"one two three", "four"}},
                    WrapCase{"exact fit", "one two three", "one two three", {"one two three"}},
                    WrapCase{"word wider than the line", "abcdefghij kl", "abc", {"abcdefghij", "kl"}},
                    WrapCase{"two spaces at a break", "m  i", " i", {"m", " i"}},
                    WrapCase{"spaces inside stay", "a  b", "a  b", {"a  b"}}));

struct FitCase {
    std::string label;
    std::string text;
    std::string widthOf;
    // A negative extra pushes the width below the reference; with an empty widthOf, -1 gives a
    // width under zero.
    float extra;  // added to the width
    std::string result;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.label; }

class Fit : public TextLayout, public testing::WithParamInterface<FitCase> {};

TEST_P(Fit, ShortensInTheMiddle) {
    const FitCase& c = GetParam();
    const TextStyle body = style(NotoRegular, 14);
    EXPECT_EQ(fitMiddle(body, c.text, measureText(body, c.widthOf) + c.extra), c.result);
}

// When nothing fits, the result is the ellipsis alone, even for empty text. Otherwise the head and
// tail are kept around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    testing::Values(FitCase{"fits byte for byte", "/home/player/.minecraft", "/home/player/.minecraft", 0,
                            "/home/player/.minecraft"},
                    FitCase{"empty fits", "", "", 0, ""}, FitCase{"empty in no room", "", "", -1, "\xE2\x80\xA6"},
                    FitCase{"head and tail", "abcdefgh", "ab\xE2\x80\xA6gh", 0, "ab\xE2\x80\xA6gh"},
                    // Four two-byte letters: cuts fall between characters only.
                    FitCase{"utf-8 never split", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA9", "\xC3\xA4\xE2\x80\xA6\xC3\xA9", 0,
                            "\xC3\xA4\xE2\x80\xA6\xC3\xA9"},
                    FitCase{"nothing fits", "abcdefgh", "", 0, "\xE2\x80\xA6"}));

TEST_F(TextLayout, FitMiddleNeverCutsACharacterAtAnyWidth) {
    const TextStyle body = style(NotoBold, 13);
    // Mixes one- to four-byte sequences so that the sweep below hits cuts next to each length.
    const std::string path = "/home/Gr\xC3\xBC\xC3\x9F" "e/\xE8\xB7\xAF\xE5\xBE\x84/mods \xE2\x80\x94 \xF0\x9F\x98\x80 end";
    const float full = measureText(body, path);
    const float ellipsis = measureText(body, "\xE2\x80\xA6");
    // Every whole width from 0 to just past the full width is tried, so each possible cut point is
    // reached.
    for (float width = 0; width <= full + 1; width += 1) {
        const std::string fitted = fitMiddle(body, path, width);
        EXPECT_TRUE(validUtf8(fitted)) << width;
        // The ellipsis alone may be wider than a width narrower than itself; any other result must
        // fit the width.
        if (fitted != "\xE2\x80\xA6" || width >= ellipsis) {
            EXPECT_LE(measureText(body, fitted), width) << fitted;
        }
    }
}

}  // namespace
}  // namespace halcyon::test
