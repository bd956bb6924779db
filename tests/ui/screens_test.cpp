// The screens as a tester sees them: the program's own screenshot mode, run
// with a screen, a destination and scripted keys, at 1000 x 640 and scale 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/paths.h"
#include "launchers/folder_candidates.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"
#include "ui/palette.h"

namespace halcyon::test {
namespace {

namespace fs = std::filesystem;

// A home where the Minecraft Launcher and Prism Launcher are found, the
// others not.
class LauncherHome {
public:
    // The Minecraft Launcher and Prism Launcher where this system's program looks first.
    LauncherHome() {
        const FolderCandidates candidates = launcherFolderCandidates(path());
        fs::create_directories(pathFromUtf8(candidates[int(LauncherKind::MinecraftLauncher)].front()));
        fs::create_directories(pathFromUtf8(candidates[int(LauncherKind::PrismLauncher)].front()));
    }
    std::string path() const { return pathToDisplay(dir.path()); }

private:
    TempDir dir;
};

struct Shot {
    ProcessResult result;
    Picture picture;
};

// Runs the screenshot mode at 1000 x 640, scale 2, with the given options.
Shot screenshot(const std::string& home, std::vector<std::string> options) {
    TempDir dir;
    const std::string png = (dir / "shot.png").string();
    std::vector<std::string> argv{installerPath(), "--screenshot", png, "--size", "1000x640", "--scale", "2", "--home", home};
    argv.insert(argv.end(), options.begin(), options.end());
    Shot shot{runProcess(argv), readPng(png)};
    EXPECT_EQ(shot.picture.width, 2000) << shot.result.err;
    EXPECT_EQ(shot.picture.height, 1280);
    return shot;
}

const std::uint32_t kAmber = rgbOf(Palette::Amber);

// At scale 2 the header is 128 high, the footer 64, the content 128 to 1216.
// The chooser's rows start at 344, 120 high every 136; the Install here button
// ends at x 1920 and spans 1064 to 1168.
int rowMiddle(int k) { return 344 + k * 136 + 60; }
std::uint32_t rowOutline(const Picture& p, int k) { return p.rgb(81, rowMiddle(k)); }
std::uint32_t installHereFace(const Picture& p) { return p.rgb(1910, 1116); }

TEST(Screens, InstallTabFillsRulesAndAnEnabledInstallButton) {
    LauncherHome home;
    const Shot shot = screenshot(home.path(), {"--screen", "install", "--expect", "install"});
    EXPECT_EQ(shot.result.exitCode, 0) << shot.result.err;
    const Picture& p = shot.picture;
    // Header in Surface over a line(3) rule in Base.
    EXPECT_EQ(p.rgb(1000, 20), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(1000, 121), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(1000, 122), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(1000, 127), rgbOf(Palette::Base));
    // Install bar from 976: its rule, then Surface.
    EXPECT_EQ(p.rgb(20, 976), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(20, 981), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(20, 982), rgbOf(Palette::Surface));
    // Footer from 1216: a line(1) rule in Surface, then Base.
    EXPECT_EQ(p.rgb(20, 1215), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(20, 1216), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(20, 1217), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(20, 1218), rgbOf(Palette::Base));
    // Install: px(260) wide, centred, its top at 1039; the copper face, no ring.
    EXPECT_EQ(p.rgb(740, 1099), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(750, 1099), rgbOf(Palette::Copper));
    EXPECT_EQ(p.rgb(750, 1045), kAmber);
    EXPECT_EQ(p.rgb(1000, 1025), rgbOf(Palette::Surface));
}

TEST(Screens, ChooserForEveryDestinationSelectsItsRowAndEnablesInstallHereOnlyWhenFound) {
    LauncherHome home;
    struct Case {
        const char* destination;
        int row;  // -1: nothing chosen
        bool installable;
    };
    for (const Case& c : {Case{"", -1, false}, Case{"minecraft", 0, true}, Case{"curseforge", 1, false},
                          Case{"modrinth", 2, false}, Case{"prism", 3, true}, Case{"folder", 4, false}}) {
        SCOPED_TRACE(c.destination);
        std::vector<std::string> options{"--screen", "choose", "--expect", "choose"};
        if (*c.destination) options.insert(options.end(), {"--destination", c.destination});
        const Shot shot = screenshot(home.path(), options);
        EXPECT_EQ(shot.result.exitCode, 0) << shot.result.err;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(rowOutline(shot.picture, k), k == c.row ? kAmber : rgbOf(Palette::Raised)) << k;
        EXPECT_EQ(installHereFace(shot.picture), rgbOf(c.installable ? Palette::Copper : Palette::Raised));
        // The content behind the list is Surface.
        EXPECT_EQ(shot.picture.rgb(40, 600), rgbOf(Palette::Surface));
    }
}

TEST(Screens, TabReachesInstallWhichOpensTheChooserWithEnter) {
    LauncherHome home;
    // The three header tabs come first.
    const Shot focused = screenshot(home.path(), {"--keys", "tab,tab,tab,tab", "--expect", "install"});
    EXPECT_EQ(focused.result.exitCode, 0) << focused.result.err;
    // The ring: line(3) thick, px(5) + line(3) outside the face (740, 1039) to (1260, 1159).
    EXPECT_EQ(focused.picture.rgb(1000, 1023), kAmber);
    EXPECT_EQ(focused.picture.rgb(1000, 1028), kAmber);
    EXPECT_EQ(focused.picture.rgb(1000, 1029), rgbOf(Palette::Surface));
    EXPECT_EQ(focused.picture.rgb(724, 1099), kAmber);
    EXPECT_EQ(focused.picture.rgb(1275, 1099), kAmber);

    const Shot opened = screenshot(home.path(), {"--keys", "tab,tab,tab,tab,enter", "--expect", "choose"});
    EXPECT_EQ(opened.result.exitCode, 0) << opened.result.err;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(rowOutline(opened.picture, k), rgbOf(Palette::Raised)) << k;

    // The focus starts afresh on the next screen: four more Tabs reach Prism Launcher, and
    // from there Back returns to the install tab, where four Tabs reach Install again.
    const Shot onwards =
        screenshot(home.path(), {"--keys", "tab,tab,tab,tab,enter,tab,tab,tab,tab,space", "--expect", "choose"});
    EXPECT_EQ(onwards.result.exitCode, 0) << onwards.result.err;
    EXPECT_EQ(rowOutline(onwards.picture, 3), kAmber);
    const Shot again = screenshot(
        home.path(), {"--keys", "tab,tab,tab,tab,enter,shift+tab,enter,tab,tab,tab,tab,enter", "--expect", "choose"});
    EXPECT_EQ(again.result.exitCode, 0) << again.result.err;

    // One Tab short, Enter lands on the Options tab.
    const Shot missed = screenshot(home.path(), {"--keys", "tab,tab,tab,enter", "--expect", "choose"});
    EXPECT_EQ(missed.result.exitCode, 3);
    EXPECT_NE(missed.result.err.find("Expected the choose screen, but options is showing"), std::string::npos)
        << missed.result.err;
}

TEST(Screens, KeyboardChoosesARowAndGoesBack) {
    LauncherHome home;
    // The header tabs are disabled here: the fourth Tab reaches Prism Launcher.
    const Shot chosen = screenshot(home.path(), {"--screen", "choose", "--keys", "tab,tab,tab,tab,enter", "--expect", "choose"});
    EXPECT_EQ(chosen.result.exitCode, 0) << chosen.result.err;
    EXPECT_EQ(rowOutline(chosen.picture, 3), kAmber);
    EXPECT_EQ(installHereFace(chosen.picture), rgbOf(Palette::Copper));

    // Shift+Tab from nothing goes to the last enabled control: Back.
    const Shot back = screenshot(home.path(), {"--screen", "choose", "--keys", "shift+tab,enter", "--expect", "install"});
    EXPECT_EQ(back.result.exitCode, 0) << back.result.err;

    // From the chosen row on: the next row, the folder link, Back.
    const Shot through = screenshot(home.path(), {"--screen", "choose", "--keys", "tab,tab,tab,tab,space,tab,tab,tab,enter",
                                                  "--expect", "install"});
    EXPECT_EQ(through.result.exitCode, 0) << through.result.err;
}

TEST(Screens, TheSameScreenshotTwiceIsTheSameFile) {
    TempDir dir;
    for (const char* screen : {"install", "choose"}) {
        std::string bytes[2];
        for (std::string& file : bytes) {
            const std::string png = (dir / "shot.png").string();
            const ProcessResult result = runProcess({installerPath(), "--screenshot", png, "--home", dir.path().string(),
                                                     "--screen", screen, "--destination", "minecraft", "--scale", "2"});
            ASSERT_EQ(result.exitCode, 0) << result.err;
            file = readFile(png);
            fs::remove(png);
        }
        EXPECT_FALSE(bytes[0].empty()) << screen;
        EXPECT_TRUE(bytes[0] == bytes[1]) << screen;
    }
}

}  // namespace
}  // namespace halcyon::test
