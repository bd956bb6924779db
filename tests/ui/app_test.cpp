// The window's state through its own operations: a stand-in for the host's
// services that records what it is asked, the built-in release for previews,
// and real runs against the loopback release server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/apply_command_line.h"
#include "app/build_settings.h"
#include "install/install_job.h"
#include "install/preview_install.h"
#include "launchers/folder_candidates.h"
#include "launchers/launcher_folders.h"
#include "net/http.h"
#include "support/release_lists.h"
#include "support/servers.h"
#include "support/test_support.h"
#include "support/window/app_on_screen.h"
#include "support/window/offscreen_picture.h"
#include "ui/app.h"
#include "ui/app_frame.h"
#include "ui/window_frame.h"

namespace halcyon {
namespace {
using Clock = std::chrono::steady_clock;

using test::previewConfig;
using test::RecordingServices;

AppConfig loopbackConfig(const std::string& listUrl, const std::string& home) {
    // Starts from the preview config but turns previewOnly off and sets a list URL, so the App
    // runs a real release check against it; allowLoopback is set because every URL these tests use
    // is on 127.0.0.1.
    AppConfig config = previewConfig(home);
    config.builtInSha256 = settings::builtInSha256;
    config.previewOnly = false;
    config.releaseSource.listUrl = listUrl;
    config.releaseSource.allowLoopback = true;
    return config;
}

// Renders one real frame of the window for app on an offscreen host.
void renderFrame(Host& host, App& app, double now) {
    AppFrame frame(app);
    // The time is passed in, so a test can jump ahead, as TransitionsOfTheOperations does to 110.
    host.renderFrame(frame, now, {});
}

// Waits (bounded) until done() holds, polling the release check as frames would.
bool waitFor(App& app, const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        // Polling before done() lets a check that has just finished be taken in before the
        // condition is read.
        app.pollReleaseCheck();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // False after the limit; callers wrap this in ASSERT_TRUE, so the test stops there.
    return false;
}

// ---- Screens and what the command line sets up ----------------------------------

struct StartCase {
    // Shown by SCOPED_TRACE so a failing expectation names its case.
    const char* label;
    std::string screen;
    std::string destination;
    Screen expectedScreen;
    Tab expectedTab;
    // nullopt where the command line gives no destination and the screen picks none.
    std::optional<LauncherKind> chosen;
    std::string name;
};

TEST(App, CommandLineSetsUpTheScreen) {
    // The destination words map to kinds ("folder" gives OtherFolder); only "installing" fills in
    // the Minecraft Launcher when none is given.
    const std::vector<StartCase> cases = {
        {"install", "install", "", Screen::Tabs, Tab::Install, std::nullopt, "install"},
        {"install keeps a destination", "install", "curseforge", Screen::Tabs, Tab::Install, LauncherKind::CurseForge,
         "install"},
        {"choose", "choose", "", Screen::Choose, Tab::Install, std::nullopt, "choose"},
        {"choose with prism chosen", "choose", "prism", Screen::Choose, Tab::Install, LauncherKind::PrismLauncher,
         "choose"},
        {"notes", "notes", "", Screen::Tabs, Tab::Notes, std::nullopt, "notes"},
        {"options", "options", "folder", Screen::Tabs, Tab::Options, LauncherKind::OtherFolder, "options"},
        {"installing defaults to the Minecraft Launcher", "installing", "", Screen::Installing, Tab::Install,
         LauncherKind::MinecraftLauncher, "installing"},
        {"installing into the Modrinth App", "installing", "modrinth", Screen::Installing, Tab::Install,
         LauncherKind::ModrinthApp, "installing"},
        {"done", "done", "", Screen::Done, Tab::Install, std::nullopt, "done"},
        {"failed", "failed", "prism", Screen::Failed, Tab::Install, LauncherKind::PrismLauncher, "failed"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh App and recorder for each case, so nothing set up by one case carries into the
        // next.
        RecordingServices services;
        App app(services, UiAssets{}, previewConfig("/home/ana"));
        CommandLine line;
        line.screen = c.screen;
        line.destination = c.destination;
        applyCommandLine(app, line, 100.0);
        EXPECT_EQ(app.screen, c.expectedScreen);
        EXPECT_EQ(app.tab, c.expectedTab);
        EXPECT_EQ(app.chosenDestination, c.chosen);
        EXPECT_EQ(app.screenName(), c.name);
        // Only the Installing screen has a run.
        EXPECT_EQ(app.run != nullptr, c.expectedScreen == Screen::Installing);
        // Setting up a screen from the command line opens nothing through the host's services.
        EXPECT_TRUE(services.opened.empty());
    }
}

TEST(App, InstallingFromTheCommandLineIsAPreviewAlreadyUnderWay) {
    RecordingServices services;
    App app(services, UiAssets{}, previewConfig("/home/ana"));
    CommandLine line;
    line.screen = "installing";
    applyCommandLine(app, line, 100.0);
    // The run has to be the preview, not a real InstallJob.
    ASSERT_NE(dynamic_cast<PreviewInstall*>(app.run.get()), nullptr);
    EXPECT_EQ(app.lastDestination.kind, LauncherKind::MinecraftLauncher);
    // Advancing to the same time the command line was applied at still finds the preview part way,
    // as the next comment traces.
    app.run->advance(100.0);
    const InstallProgress progress = app.run->snapshot();
    // 2.2 seconds in: the list (0.8 s) is read, the download (2.6 s) is under way.
    ASSERT_GE(progress.steps.size(), 3u);
    EXPECT_EQ(progress.steps[0].state, StepState::Complete);
    EXPECT_EQ(progress.steps[1].state, StepState::Active);
    EXPECT_FALSE(progress.finished);
}

TEST(App, SampleOutcomesNameThePackAndTheUnreachableHost) {
    RecordingServices services;
    App app(services, UiAssets{}, previewConfig("/home/ana"));
    CommandLine line;
    line.screen = "done";
    line.destination = "modrinth";
    applyCommandLine(app, line, 0.0);
    EXPECT_TRUE(app.lastProgress.finished);
    EXPECT_FALSE(app.lastProgress.failed);
    EXPECT_EQ(app.lastProgress.versionLabel, "1.0.3");
    // The sample package lands in the Downloads folder under the home given to previewConfig.
    EXPECT_EQ(app.lastProgress.packagePath, joinPath("/home/ana", {"Downloads", "HALCYON-1.0.3.mrpack"}));
    EXPECT_EQ(app.lastDestination.kind, LauncherKind::ModrinthApp);

    // A second command line on the same app replaces the earlier outcome.
    line.screen = "failed";
    // An empty destination, so the failure sample runs without one.
    line.destination = "";
    applyCommandLine(app, line, 0.0);
    EXPECT_TRUE(app.lastProgress.failed);
    EXPECT_EQ(app.lastProgress.message,
              "Couldn't download HALCYON: couldn't find releases.halcyon.example (check your internet connection "
              "or DNS).");
    EXPECT_EQ(app.screenName(), "failed");
}

TEST(App, TransitionsOfTheOperations) {
    // A host is needed because the frame, not startInstall, turns a finished run into the Done
    // screen.
    const std::unique_ptr<Host> host = test::offscreenHost();
    ASSERT_TRUE(host);
    RecordingServices services;
    App app(services, host->uiAssets(), previewConfig("/home/ana"));
    ASSERT_TRUE(app.release.has_value());  // the built-in release, no check
    EXPECT_EQ(app.releaseCheck, nullptr);

    app.screen = Screen::Choose;
    app.chosenDestination = LauncherKind::PrismLauncher;
    // Starts from the Choose screen with Prism chosen, so lastDestination should follow the
    // choice.
    app.startInstall(10.0);
    EXPECT_EQ(app.screen, Screen::Installing);
    EXPECT_EQ(app.lastDestination.kind, LauncherKind::PrismLauncher);

    // The frame turns a finished run into the result screen.
    renderFrame(*host, app, 10.0 + 100.0);
    EXPECT_EQ(app.screen, Screen::Done);
    EXPECT_EQ(app.run, nullptr);
    EXPECT_TRUE(app.lastProgress.finished);
    EXPECT_FLOAT_EQ(app.lastProgress.fraction, 1.0f);

    app.tab = Tab::Options;
    app.cancelInstall();  // without a run: back to the install tab all the same
    EXPECT_EQ(app.screen, Screen::Tabs);
    EXPECT_EQ(app.tab, Tab::Install);
    // No run to retire, so the list stays empty.
    EXPECT_TRUE(app.retiredRuns.empty());

    // No release, no install.
    App empty(services, UiAssets{}, previewConfig("/home/ana"));
    // Dropping the built-in release leaves startInstall nothing to install; the screen stays on
    // Tabs and no run is made.
    empty.release.reset();
    empty.startInstall(0.0);
    EXPECT_EQ(empty.screen, Screen::Tabs);
    EXPECT_EQ(empty.run, nullptr);
}

TEST(App, CurrentDestinationTakesTheChoicesAndTheFolderInUse) {
    RecordingServices services;
    App app(services, UiAssets{}, previewConfig("/home/ana"));
    // With nothing chosen the destination is the Minecraft Launcher, in its first candidate
    // folder.
    EXPECT_EQ(app.currentDestination().kind, LauncherKind::MinecraftLauncher);
    // Where this system's Minecraft Launcher is looked for first: home/.minecraft on Linux.
    const FolderCandidates candidates = launcherFolderCandidates("/home/ana");
    EXPECT_EQ(app.currentDestination().path, candidates[int(LauncherKind::MinecraftLauncher)].front());
    app.createInstallation = false;
    app.ownGameFolder = true;
    EXPECT_FALSE(app.currentDestination().ownGameFolder);  // an own game folder only with an installation
    app.chosenDestination = LauncherKind::CurseForge;
    const InstallDestination destination = app.currentDestination();
    EXPECT_EQ(destination.kind, LauncherKind::CurseForge);
    EXPECT_EQ(destination.path, candidates[int(LauncherKind::CurseForge)].front());
    // The downloads folder comes from the home, whatever destination is chosen.
    EXPECT_EQ(destination.downloadsFolder, joinPath("/home/ana", {"Downloads"}));
}

// ---- Frames that keep coming ------------------------------------------------------

TEST(App, NeedsFramesOnlyWhileSomethingMovesByItself) {
    struct Case {
        const char* label;
        std::function<void(App&)> set;
        // The time needsFrames is asked at.
        double t;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"idle", [](App&) {}, 50.0, false},
        {"installing", [](App& a) { a.startInstall(0.0); }, 50.0, true},
        {"checksum just copied", [](App& a) { a.checksumCopiedAt = 48.0; }, 50.0, true},
        {"checksum feedback over", [](App& a) { a.checksumCopiedAt = 47.5; }, 50.0, false},
        {"notice showing", [](App& a) { a.folderDialogError = "x"; a.folderDialogErrorAt = 42.0; }, 50.0, true},
        {"notice over", [](App& a) { a.folderDialogError = "x"; a.folderDialogErrorAt = 41.9; }, 50.0, false},
        {"never copied", [](App& a) { a.checksumCopiedAt = -1.0; }, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingServices services;
        App app(services, UiAssets{}, previewConfig("/home/ana"));
        c.set(app);
        EXPECT_EQ(app.needsFrames(c.t), c.expected);
    }
}

// ---- The folder dialog --------------------------------------------------------------

TEST(App, FolderChosenCancelledOrFailed) {
    test::TempDir home;
    // A real folder, because the chosen folder is reported as found.
    std::filesystem::create_directories(home / "prism");
    RecordingServices services;
    App app(services, UiAssets{}, previewConfig(home.path()));
    // A copy, so the cancelled case can compare against the folder as it was.
    const LauncherFolder before = app.folders[static_cast<int>(LauncherKind::PrismLauncher)];

    app.folderDialogFor = LauncherKind::PrismLauncher;
    // An empty path is a cancel: the folder stays as it was and the dialog closes.
    app.onFolderChosen("");  // cancelled
    EXPECT_EQ(app.folders[static_cast<int>(LauncherKind::PrismLauncher)].path, before.path);
    EXPECT_FALSE(app.folderDialogFor.has_value());

    app.folderDialogFor = LauncherKind::PrismLauncher;
    app.onFolderChosen((home / "prism").string());
    const LauncherFolder& chosen = app.folders[static_cast<int>(LauncherKind::PrismLauncher)];
    EXPECT_EQ(chosen.path, (home / "prism").string());
    EXPECT_TRUE(chosen.found);
    EXPECT_EQ(chosen.kind, LauncherKind::PrismLauncher);
    // Choosing a folder replaces only folders; detectedFolders keeps what detection found.
    EXPECT_EQ(app.detectedFolders[static_cast<int>(LauncherKind::PrismLauncher)].path, before.path);

    app.onFolderChosen((home / "elsewhere").string());  // no dialog was open for anything
    EXPECT_EQ(app.folders[static_cast<int>(LauncherKind::PrismLauncher)].path, (home / "prism").string());

    // onFolderDialogFailed stamps the notice with app.now, so it starts at 30; 8 s later it still
    // shows, at 8.5 s it has ended.
    app.now = 30.0;
    app.folderDialogFor = LauncherKind::OtherFolder;
    app.onFolderDialogFailed("the folder dialog is not available");
    EXPECT_FALSE(app.folderDialogFor.has_value());
    EXPECT_EQ(app.folderDialogError, "the folder dialog is not available");
    EXPECT_TRUE(app.needsFrames(38.0));
    EXPECT_FALSE(app.needsFrames(38.5));
}

// ---- Real runs against the loopback release server ----------------------------------

TEST(App, FailedReleaseCheckThenASuccessfulRetry) {
    // The network layer is set up before any request.
    net::initialize();
    test::TempDir home;
    // Nothing listens on this free port yet, so the first check fails to connect.
    const std::uint16_t port = test::freeLoopbackPort();
    const std::string listUrl = "http://127.0.0.1:" + std::to_string(port) + "/v1/downloads.json";
    RecordingServices services;
    App app(services, UiAssets{}, loopbackConfig(listUrl, home.path().string()));
    EXPECT_TRUE(app.needsFrames(0.0));  // checking
    ASSERT_TRUE(waitFor(app, [&] { return !app.releaseError.empty(); }));
    EXPECT_EQ(app.releaseError, "couldn't connect to 127.0.0.1");
    EXPECT_FALSE(app.release.has_value());
    // A failed check needs no more frames.
    EXPECT_FALSE(app.needsFrames(0.0));

    // The server takes the port the first check could not reach.
    test::ListServer server([](const std::string&) { return std::string(); }, port);
    ASSERT_TRUE(server.running());
    // A new check clears the old error at once, before any reply.
    app.startReleaseCheck();
    EXPECT_EQ(app.releaseError, "");
    EXPECT_TRUE(app.needsFrames(0.0));
    ASSERT_TRUE(waitFor(app, [&] { return app.release.has_value(); }));
    EXPECT_EQ(app.release->version, "1.0.3");
    EXPECT_EQ(app.releaseError, "");
    EXPECT_FALSE(app.needsFrames(0.0));
}

TEST(App, CancelDuringASlowDownloadReturnsAtOnce) {
    net::initialize();
    const std::unique_ptr<Host> host = test::offscreenHost();
    ASSERT_TRUE(host);
    test::TempDir home;
    test::TempDir target;
    test::ReleaseServerOptions options;
    options.jarDelay = 0.05;  // about 16 s for the whole jar
    test::ReleaseServer server(options);
    ASSERT_TRUE(server.running());
    RecordingServices services;
    App app(services, host->uiAssets(), loopbackConfig(server.url("/v1/downloads.json"), home.path().string()));
    // The install needs the release from the server first.
    ASSERT_TRUE(waitFor(app, [&] { return app.release.has_value(); }));
    app.chosenDestination = LauncherKind::OtherFolder;
    app.folders[static_cast<int>(LauncherKind::OtherFolder)] =
        folderEntry(LauncherKind::OtherFolder, target.path().string());

    app.startInstall(0.0);
    ASSERT_NE(dynamic_cast<InstallJob*>(app.run.get()), nullptr);
    // Waits until the download step is active and past 12%, so the cancel lands in the middle of
    // the slow jar.
    ASSERT_TRUE(waitFor(app, [&] {
        const InstallProgress progress = app.run->snapshot();
        return progress.steps.size() > 1 && progress.steps[1].state == StepState::Active && progress.fraction > 0.12f;
    }));

    const auto cancelledAt = Clock::now();
    app.cancelInstall();
    // Under 1 s, though the jar needs about 16 s: the run is moved to retiredRuns rather than
    // waited for.
    EXPECT_LT(Clock::now() - cancelledAt, std::chrono::seconds(1));
    EXPECT_EQ(app.screen, Screen::Tabs);
    EXPECT_EQ(app.tab, Tab::Install);
    EXPECT_EQ(app.run, nullptr);
    ASSERT_EQ(app.retiredRuns.size(), 1u);
    // Frames keep coming while a retired run still winds down.
    EXPECT_TRUE(app.needsFrames(0.0));

    // A new install may start while the old one winds down.
    app.startInstall(0.0);
    EXPECT_EQ(app.screen, Screen::Installing);
    // The second run is retired as well, so two wind down together.
    app.cancelInstall();

    // The frames remove the retired runs once they report the end.
    ASSERT_TRUE(waitFor(app, [&] {
        // Each frame drops the retired runs that report their end.
        renderFrame(*host, app, 0.0);
        return app.retiredRuns.empty();
    }));
    EXPECT_FALSE(app.needsFrames(0.0));
    // Neither cancelled run left anything in the destination.
    EXPECT_TRUE(std::filesystem::is_empty(target.path()));
}

}  // namespace
}  // namespace halcyon
