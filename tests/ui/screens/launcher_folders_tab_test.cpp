// The launcher folders tab and the folder-dialog notice, driven from the
// keyboard with a host that records the folder dialogs it was asked for.
#include <filesystem>

#include <gtest/gtest.h>

#include "files/paths.h"
#include "launchers/folder_candidates.h"
#include "support/window/app_on_screen.h"
#include "ui/palette.h"

namespace halcyon::test {
namespace {

const LauncherFolder& prismOf(const LauncherFolders& folders) {
    return folders[static_cast<std::size_t>(LauncherKind::PrismLauncher)];
}

// Amber in Prism Launcher's row (the fourth) between its tile and Change:
// only the Use default link is drawn in it.
int linkPixels(const Picture& p) { return p.count(100, 412, 600, 476, rgbOf(Palette::Amber)); }

// After the header's three tabs come the four Change buttons; once another
// folder is in use a row's Use default link comes just before its Change.
TEST(LauncherFoldersTab, ChangeAsksForAFolderAndUseDefaultRestoresTheDetectedEntry) {
    TempDir home;
    // Where this system's program looks for Prism Launcher first.
    const std::filesystem::path detected =
        pathFromUtf8(launcherFolderCandidates(pathToDisplay(home.path()))[int(LauncherKind::PrismLauncher)].front());
    std::filesystem::create_directories(detected);
    const TempDir other;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.tab = Tab::Options;
    ASSERT_TRUE(prismOf(screen.app.detectedFolders).found);
    constexpr double t = 30.0;
    screen.frame(t);

    screen.press("tab,tab,tab,tab,tab,tab,tab,enter", t);
    EXPECT_EQ(screen.services.folderDialogs, std::vector<std::string>{pathToDisplay(detected)});
    EXPECT_EQ(screen.app.folderDialogFor, LauncherKind::PrismLauncher);

    // A cancelled dialog leaves the entry alone; a chosen folder replaces it.
    screen.app.onFolderChosen("");
    EXPECT_EQ(prismOf(screen.app.folders).path, pathToDisplay(detected));
    screen.app.folderDialogFor = LauncherKind::PrismLauncher;
    screen.app.onFolderChosen((other / "missing").string());
    EXPECT_EQ(prismOf(screen.app.folders).path, (other / "missing").string());
    EXPECT_FALSE(prismOf(screen.app.folders).found);
    EXPECT_GT(linkPixels(screen.picture(t)), 50);

    screen.press("shift+tab,enter", t);
    EXPECT_EQ(prismOf(screen.app.folders).path, prismOf(screen.app.detectedFolders).path);
    EXPECT_TRUE(prismOf(screen.app.folders).found);
    EXPECT_EQ(screen.services.folderDialogs.size(), 1u);
    EXPECT_EQ(linkPixels(screen.picture(t)), 0);
}

// The bar's CopperDark rule along the top of the bottom 44 pixels of the
// content (which ends 32 pixels above the window's bottom at this size).
int noticeRulePixels(const Picture& p) { return p.count(0, 640 - 32 - 44, 1000, 640 - 32 - 42, rgbOf(Palette::CopperDark)); }

TEST(LauncherFoldersTab, AFailedFolderDialogShowsTheNoticeForEightSecondsOnAnyScreen) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.tab = Tab::Options;
    constexpr double t = 40.0;
    screen.frame(t);
    EXPECT_EQ(noticeRulePixels(screen.picture(t)), 0);
    screen.app.onFolderDialogFailed("no portal");
    EXPECT_FALSE(screen.app.folderDialogFor);
    EXPECT_EQ(noticeRulePixels(screen.picture(t)), 2000);
    screen.app.screen = Screen::Done;
    EXPECT_EQ(noticeRulePixels(screen.picture(t + 8.0)), 2000);
    EXPECT_TRUE(screen.app.needsFrames(t + 8.0));
    EXPECT_EQ(noticeRulePixels(screen.picture(t + 8.01)), 0);
    EXPECT_FALSE(screen.app.needsFrames(t + 8.01));
}

}  // namespace
}  // namespace halcyon::test
