// Real installs started from the window: the release found by the check, a
// job into a folder and into the Modrinth App, and the done screen after it.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "support/fabric_meta.h"
#include "support/servers.h"
#include "support/window/app_on_screen.h"
#include "ui/screens/result_screens.h"

namespace halcyon::test {
namespace {

// Frames a second apart in time until done() holds; false after about a minute.
template <typename Done>
bool framesUntil(AppOnScreen& screen, double& t, Done done) {
    // Each pass sleeps 50 ms and moves t on by 0.05, so 1200 passes bound the wait at about a
    // minute of both wall time and frame time. Because t is a reference, the next call continues
    // from the time this one reached. done() is checked first, so nothing is drawn if it already
    // holds.
    for (int i = 0; i < 1200 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        screen.frame(t += 0.05);
    }
    // Checked once more after the loop so that the result reflects the last frame, not the pass
    // count.
    return done();
}

// Starts from the preview settings but turns previewOnly off so that installs really run, and
// points the release list at the test server's URL.
AppConfig windowConfig(const ReleaseServer& server, const std::filesystem::path& home) {
    AppConfig config = previewConfig(home);
    config.previewOnly = false;
    config.releaseSource.listUrl = server.url("/v1/downloads.json");
    // Set so that the list may come from the test server's loopback address.
    config.releaseSource.allowLoopback = true;
    // Created up front so that a job writing there, such as the .mrpack in the Modrinth test,
    // finds the folder present.
    std::filesystem::create_directories(config.downloadsFolder);
    return config;
}

TEST(WindowInstall, AFolderInstallDownloadsTheJarAndShowsTheDoneScreen) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    TempDir home, target;
    AppOnScreen screen(windowConfig(server, home.path()));
    double t = 10;
    // The release check runs over frames; on failure its error is printed with the assertion.
    ASSERT_TRUE(framesUntil(screen, t, [&] { return screen.app.release.has_value(); })) << screen.app.releaseError;

    screen.app.chosenDestination = LauncherKind::OtherFolder;
    // folderDialogFor tells onFolderChosen which destination the picked path belongs to, so it is
    // set first, as an open dialog would have it.
    screen.app.folderDialogFor = LauncherKind::OtherFolder;
    screen.app.onFolderChosen(target.path().string());
    screen.app.startInstall(t);
    // Leaving Installing can mean success or failure, so the next line checks for Done and prints
    // the last progress message otherwise.
    ASSERT_TRUE(framesUntil(screen, t, [&] { return screen.app.screen != Screen::Installing; }));
    ASSERT_EQ(screen.app.screen, Screen::Done) << screen.app.lastProgress.message;
    // Compared byte for byte with the sample jar that the release server hands out.
    EXPECT_TRUE(readFile(target / "halcyon-1.0.3.jar") == readFile(sampleJarPath()));
    const ResultTexts texts = resultTexts(screen.app, true);
    EXPECT_EQ(texts.headline, "HALCYON IS READY.");
    EXPECT_EQ(texts.versionLine, "Version 1.0.3 installed in your folder");
}

TEST(WindowInstall, AModrinthPackIsHandedToItsAppAndOfferedToShow) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    FabricMeta meta;
    ASSERT_TRUE(meta.running());
    TempDir home;
    // No application is registered for modrinth: addresses here, so the pack
    // goes to the host as a file address.
    const ScopedEnv data("XDG_DATA_HOME", (home / "data").c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", (home / "config").c_str());
    // A data-dirs path that does not exist hides any system-wide registrations as well.
    const ScopedEnv dirs("XDG_DATA_DIRS", (home / "none").c_str());
    AppConfig windowSettings = windowConfig(server, home.path());
    // The Modrinth job is given the Fabric metadata base of the local FabricMeta server.
    windowSettings.fabricMeta = meta.base();
    AppOnScreen screen(windowSettings);
    double t = 10;
    ASSERT_TRUE(framesUntil(screen, t, [&] { return screen.app.release.has_value(); })) << screen.app.releaseError;

    screen.app.chosenDestination = LauncherKind::ModrinthApp;
    screen.app.startInstall(t);
    ASSERT_TRUE(framesUntil(screen, t, [&] { return screen.app.screen != Screen::Installing; }));
    ASSERT_EQ(screen.app.screen, Screen::Done) << screen.app.lastProgress.message;
    const std::string pack = (home / "Downloads/HALCYON-1.0.3.mrpack").string();
    EXPECT_EQ(screen.app.lastProgress.packagePath, pack);
    // opened records every address handed to the host; exactly one is expected here, the pack's
    // file address.
    EXPECT_EQ(screen.services.opened, std::vector<std::string>{"file://" + pack});
    EXPECT_TRUE(screen.app.lastProgress.packageOpened);
    const ResultTexts texts = resultTexts(screen.app, true);
    EXPECT_EQ(texts.headline, "ALMOST THERE.");
    EXPECT_TRUE(texts.body.starts_with("The Modrinth App opened HALCYON's profile.")) << texts.body;
    EXPECT_EQ(texts.secondary, "Show the file");

    // Two Tabs reach the secondary action, "Show the file", which opens the folder that holds the
    // pack; back() is used because opened already contains the pack address.
    screen.press("tab,tab,enter", t);
    EXPECT_EQ(screen.services.opened.back(), "file://" + (home / "Downloads").string());
}

}  // namespace
}  // namespace halcyon::test
