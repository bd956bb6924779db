/*
 * Checks the text helpers that vet strings from outside: isValidUtf8 and printableText against one
 * table of cases, then hasControlCharacter and lowerAscii. Each row gives both the expected
 * validity and the expected printable form, so a change to either rule fails under that row's
 * label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace halcyon {
namespace {

// The replacement that printableText puts in. Expected forms join one copy for each replaced unit,
// so the two-byte overlong case expects two copies and the four-byte case past the range expects
// four.
const std::string kReplacement = "\xEF\xBF\xBD";

struct TextCase {
    const char* label;
    std::string text;
    bool utf8;
    std::string printable;
};

// Outside text on its way to a terminal: a control sequence must arrive as
// visible replacement characters, never as bytes the terminal acts on.
TEST(Text, Utf8AndPrintableForms) {
    const std::vector<TextCase> cases = {
        {"plain", "Installed.", true, "Installed."},
        {"empty", "", true, ""},
        {"accents and CJK", "Gäste 模组 🎮", true, "Gäste 模组 🎮"},
        {"escape sequence", "1.0\x1b[2J", true, "1.0" + kReplacement + "[2J"},
        {"newline and tab", "a\nb\tc", true, "a" + kReplacement + "b" + kReplacement + "c"},
        {"nul", std::string("a\0b", 3), true, "a" + kReplacement + "b"},
        {"delete", "a\x7f", true, "a" + kReplacement},
        {"C1 control sequence introducer", "a\xC2\x9B" "31m", true, "a" + kReplacement + "31m"},
        {"no-break space stays", "a\xC2\xA0" "b", true, "a\xC2\xA0" "b"},
        {"lone continuation byte", "a\x80" "b", false, "a" + kReplacement + "b"},
        {"latin-1 byte", "G\xE4ste", false, "G" + kReplacement + "ste"},
        {"overlong slash", "\xC0\xAF", false, kReplacement + kReplacement},
        {"surrogate", "\xED\xA0\x80", false, kReplacement + kReplacement + kReplacement},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, kReplacement + kReplacement + kReplacement + kReplacement},
        {"cut short at the end", "ok\xE6\xA8", false, "ok" + kReplacement + kReplacement},
    };
    // There are fifteen rows, and both helpers are checked on each row.
    for (const TextCase& c : cases) {
        // Names the row, so a failure shows which case broke rather than just a loop position.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(isValidUtf8(c.text), c.utf8);
        EXPECT_EQ(printableText(c.text), c.printable);
    }
}

TEST(Text, ControlCharactersAndAsciiCase) {
    EXPECT_FALSE(hasControlCharacter("halcyon-1.0.3+mc.jar"));
    EXPECT_FALSE(hasControlCharacter("\xC2\x9B"));  // a name may hold any Unicode character
    // Each string holds one C0 byte or DEL. The NUL case needs the length-taking constructor,
    // since a plain literal would stop at the NUL and leave an empty string.
    for (const std::string& text : {std::string("a\0", 2), std::string("\x1f"), std::string("\x7f")}) {
        EXPECT_TRUE(hasControlCharacter(text));
    }
    // Only ASCII letters are lowered. The non-ASCII letter at the end keeps its bytes as they
    // were.
    EXPECT_EQ(lowerAscii("HALCYON-1.0.JAR Ä"), "halcyon-1.0.jar Ä");
}

}  // namespace
}  // namespace halcyon
