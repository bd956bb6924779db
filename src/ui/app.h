// The whole state of the window: the known release, the launcher folders in
// use, the chosen destination, the tab or screen showing, the install run and
// the outcome of the last one. Main thread only; runs and the release check
// are reached through their own snapshots.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "host/ui_assets.h"
#include "install/install_run.h"
#include "launchers/launcher_folders.h"
#include "release/release_check.h"
#include "ui/app_config.h"

namespace halcyon {

enum class Screen : std::int32_t { Tabs = 0, Choose = 1, Installing = 2, Done = 3, Failed = 4 };

enum class Tab : std::int32_t { Install = 0, Notes = 1, Options = 2 };

class App {
public:
    App(HostServices& host, UiAssets assets, AppConfig config);
    // Retired runs first, then the run, then the release check: each stops
    // and joins its thread.
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The current screen's command-line name ("install", "choose", ...).
    std::string screenName() const;
    // Whether anything on screen changes by itself at time t.
    bool needsFrames(double t) const;

    void startReleaseCheck();
    void pollReleaseCheck();  // once per frame

    InstallDestination currentDestination() const;
    // Installs the known release into currentDestination (a preview in the
    // screenshot mode, starting at startTime); nothing without a release.
    void startInstall(double startTime);
    void cancelInstall();

    void onFolderChosen(const std::string& path);
    void onFolderDialogFailed(const std::string& message);

    // The result screens with made-up outcomes, for screenshots.
    void showSampleDone();
    void showSampleFailed();

    HostServices& host;
    UiAssets assets;
    AppConfig config;
    std::optional<Release> release;
    std::unique_ptr<ReleaseCheck> releaseCheck;
    std::string releaseError;
    std::string updateVersion;
    std::string updateDownloadUrl;
    LauncherFolders detectedFolders;
    LauncherFolders folders;
    bool createInstallation = true;
    bool ownGameFolder = true;
    std::optional<LauncherKind> chosenDestination;
    std::optional<LauncherKind> folderDialogFor;
    Tab tab = Tab::Install;
    Screen screen = Screen::Tabs;
    std::unique_ptr<InstallRun> run;
    std::vector<std::unique_ptr<InstallRun>> retiredRuns;
    InstallProgress lastProgress;
    InstallDestination lastDestination;
    double checksumCopiedAt = -1.0;
    double now = 0.0;
    std::string folderDialogError;
    double folderDialogErrorAt = 0.0;
};

// How long a folder-dialog failure stays on screen, in seconds.
inline constexpr double kFolderNoticeSeconds = 8.0;
// How long the copied-checksum feedback shows, in seconds.
inline constexpr double kChecksumFeedbackSeconds = 2.5;

}  // namespace halcyon
