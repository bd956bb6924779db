/*
 * Checks the Windows path helpers: which strings count as absolute, the round trip from UTF-8 text
 * to a wide native path, display with backslashes, and joining parts onto a base. Each test
 * compares exact outputs for literal inputs.
 */
#include <gtest/gtest.h>

#include "files/paths.h"
#include "launchers/launcher_folders.h"

namespace halcyon {
namespace {

struct AbsoluteCase {
    const char* path;
    bool absolute;
};

TEST(WindowsPaths, AbsoluteOnlyWithADriveAndSeparatorOrARootName) {
    const AbsoluteCase cases[] = {
        {"C:\\Users\\Player", true}, {"d:/games", true},     {"\\\\server\\share", true}, {"//server/share", true},
        {"\\\\?\\C:\\long", true},   {"mods", false},        {"C:", false},               {"C:mods", false},
        {"\\mods", false},           {"/mods", false},       {"", false},                 {"1:\\x", false},
    };
    // "C:" and "C:mods" are relative to a drive, "\\mods" has a root but no drive, and a digit is
    // not a drive letter, so none of these counts as absolute.
    for (const AbsoluteCase& c : cases) EXPECT_EQ(isAbsolutePath(c.path), c.absolute) << c.path;
}

TEST(WindowsPaths, TravelAsUtf8AndShowWithBackslashes) {
    const std::string text = "C:/Users/G\xC3\xA4ste/\xE4\xB8\xAD\xE6\x96\x87";  // Gäste, 中文
    const std::filesystem::path path = pathFromUtf8(text);
    EXPECT_EQ(path.native(), L"C:/Users/G\u00E4ste/\u4E2D\u6587");
    EXPECT_EQ(pathToDisplay(path), "C:\\Users\\G\xC3\xA4ste\\\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_TRUE(pathFromUtf8("").empty());
    EXPECT_EQ(pathToDisplay({}), "");
}

TEST(WindowsPaths, JoinUsesBackslashes) {
    EXPECT_EQ(joinPath("C:\\Users\\Player", {"AppData", "Roaming", ".minecraft"}),
              "C:\\Users\\Player\\AppData\\Roaming\\.minecraft");
    // A trailing separator on the base is not doubled, and forward slashes already in the base are
    // kept.
    EXPECT_EQ(joinPath("D:/test/", {"curseforge"}), "D:/test/curseforge");
    // An absolute part throws away the base and every part before it.
    EXPECT_EQ(joinPath("D:\\base", {"E:\\other", "x"}), "E:\\other\\x");
}

}  // namespace
}  // namespace halcyon
