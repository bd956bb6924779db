/*
 * Holds the window state and drives the release check and install runs from the main thread. The
 * constructor detects launcher folders and then either takes the built-in release in preview mode
 * or starts a ReleaseCheck. Each frame, pollReleaseCheck copies that check's snapshot into
 * release, releaseError and the update fields. startInstall builds a PreviewInstall or an
 * InstallJob from the known release and currentDestination. cancelInstall moves a cancelled run
 * into retiredRuns, and the destructor destroys them. The sample screens fill lastProgress by
 * hand.
 */
#include "ui/app.h"

#include "install/install_job.h"
#include "install/install_plan.h"
#include "install/preview_install.h"
#include "release/built_in_release.h"
#include "release/versions.h"

namespace halcyon {
namespace {

InstallDestination destinationFrom(const LauncherFolder& folder) {
    InstallDestination destination;
    destination.kind = folder.kind;
    destination.path = folder.path;
    destination.found = folder.found;
    return destination;
}

const LauncherFolder& folderOf(const LauncherFolders& folders, LauncherKind kind) {
    // Indexes by the enum's numeric value, so LauncherFolders needs one entry per LauncherKind, in
    // enum order.
    return folders[static_cast<std::size_t>(kind)];
}

}  // namespace

App::App(HostServices& host, UiAssets assets, AppConfig config)
    : host(host), assets(assets), config(std::move(config)) {
    detectedFolders = detectLauncherFolders(this->config.home);
    // onFolderChosen replaces entries only in folders, so detectedFolders keeps what detection
    // found.
    folders = detectedFolders;
    // Defaults to the Minecraft Launcher folder so the result screens have a destination before
    // any install.
    lastDestination = destinationFrom(folderOf(folders, LauncherKind::MinecraftLauncher));
    if (this->config.previewOnly) {
        release = builtInRelease(this->config.releaseSource.releaseHost, this->config.builtInSha256);
    } else {
        startReleaseCheck();
    }
}

App::~App() {
    retiredRuns.clear();
    run.reset();
    releaseCheck.reset();
}

std::string App::screenName() const {
    switch (screen) {
    case Screen::Choose:
        return "choose";
    case Screen::Installing:
        return "installing";
    case Screen::Done:
        return "done";
    case Screen::Failed:
        return "failed";
    // Tabs falls through to the tab checks below.
    case Screen::Tabs:
        break;
    }
    if (tab == Tab::Notes) return "notes";
    if (tab == Tab::Options) return "options";
    return "install";
}

bool App::needsFrames(double t) const {
    // Frames keep coming while the check has no answer yet, during an install, while retired runs
    // remain, for 2.5 s after a checksum copy and for 8 s after a folder-dialog error.
    return (releaseCheck && !release && releaseError.empty()) || screen == Screen::Installing ||
           !retiredRuns.empty() || (checksumCopiedAt >= 0 && t - checksumCopiedAt < kChecksumFeedbackSeconds) ||
           (!folderDialogError.empty() && t - folderDialogErrorAt <= kFolderNoticeSeconds);
}

void App::startReleaseCheck() {
    // Clearing the old error lets needsFrames ask for frames again, when no release is known,
    // until the new check answers.
    releaseError.clear();
    // The old check is destroyed (and joined) only after the new one runs.
    std::unique_ptr<ReleaseCheck> previous = std::move(releaseCheck);
    releaseCheck = std::make_unique<ReleaseCheck>(config.releaseSource, config.updateUrl);
    previous.reset();
}

void App::pollReleaseCheck() {
    if (!releaseCheck) return;
    ReleaseCheckSnapshot snapshot = releaseCheck->snapshot();
    // A found release replaces the current one. A failure shows its message only when no release
    // is known, so a failed retry keeps the earlier release.
    if (snapshot.state == ReleaseCheckState::Found && snapshot.release) release = std::move(*snapshot.release);
    if (snapshot.state == ReleaseCheckState::Failed && !release) releaseError = snapshot.message;
    // An update is offered only when both versions are known, the published one sorts after this
    // installer's version (for example "1.4.0" after "1.3.2") and a download link for this system
    // exists. Once set, the update fields stay even when later snapshots lack them.
    if (!snapshot.latestVersion.empty() && !config.installerVersion.empty() &&
        compareVersions(snapshot.latestVersion, config.installerVersion) > 0 && !snapshot.latestUrl.empty()) {
        updateVersion = snapshot.latestVersion;
        updateDownloadUrl = snapshot.latestUrl;
    }
}

InstallDestination App::currentDestination() const {
    // With no choice made yet, installs go to the Minecraft Launcher folder.
    const LauncherKind kind = chosenDestination.value_or(LauncherKind::MinecraftLauncher);
    InstallDestination destination = destinationFrom(folderOf(folders, kind));
    destination.createInstallation = createInstallation;
    // ownGameFolder counts only when an installation is created.
    destination.ownGameFolder = createInstallation && ownGameFolder;
    destination.downloadsFolder = config.downloadsFolder;
    return destination;
}

void App::startInstall(double startTime) {
    if (!release) return;
    lastDestination = currentDestination();
    std::unique_ptr<InstallRun> next;
    if (config.previewOnly) {
        next = std::make_unique<PreviewInstall>(
            buildInstallPlan(*release, lastDestination, config.releaseSource.releaseHost), release->sizeBytes,
            displayVersion(release->version), startTime);
    } else {
        InstallRequest request;
        request.release = *release;
        request.destination = lastDestination;
        request.source = config.releaseSource;
        request.profileIcon = config.profileIconDataUrl;
        // Captures the host services by reference, the same reference that the App holding the run
        // keeps.
        request.openUrl = [&services = host](const std::string& url) { return services.openUrl(url); };
        request.handOffPackage = true;
        request.fabricMeta = config.fabricMeta;
        next = std::make_unique<InstallJob>(std::move(request));
    }
    // The new run is in place before the old one is destroyed, in the same order startReleaseCheck
    // uses.
    std::unique_ptr<InstallRun> previous = std::move(run);
    run = std::move(next);
    previous.reset();
    screen = Screen::Installing;
}

void App::cancelInstall() {
    if (run) {
        run->cancel();
        // The cancelled run is kept rather than destroyed here, so its join doesn't happen inside
        // this call; needsFrames keeps drawing while any remain.
        retiredRuns.push_back(std::move(run));
    }
    tab = Tab::Install;
    screen = Screen::Tabs;
}

void App::onFolderChosen(const std::string& path) {
    if (!path.empty() && folderDialogFor) {
        // An empty path leaves the folder as it was; either way the pending dialog target is
        // cleared.
        folders[static_cast<std::size_t>(*folderDialogFor)] = folderEntry(*folderDialogFor, path);
    }
    folderDialogFor.reset();
}

void App::onFolderDialogFailed(const std::string& message) {
    folderDialogFor.reset();
    folderDialogError = message;
    // Stamped with now so that needsFrames keeps the notice up for kFolderNoticeSeconds.
    folderDialogErrorAt = now;
}

void App::showSampleDone() {
    // With no chosen destination, the sample keeps the earlier lastDestination.
    if (chosenDestination) lastDestination = currentDestination();
    lastProgress = InstallProgress{};
    lastProgress.finished = true;
    if (release) {
        lastProgress.versionLabel = displayVersion(release->version);
        // Only Modrinth App and CurseForge destinations get a package path.
        if (lastDestination.kind == LauncherKind::ModrinthApp || lastDestination.kind == LauncherKind::CurseForge) {
            lastProgress.packagePath = modpackPath(lastDestination, *release);
        }
    }
    screen = Screen::Done;
}

void App::showSampleFailed() {
    if (chosenDestination) lastDestination = currentDestination();
    lastProgress = InstallProgress{};
    lastProgress.finished = true;
    lastProgress.failed = true;
    // A real failed run names its version; so does the sample.
    if (release) lastProgress.versionLabel = displayVersion(release->version);
    lastProgress.message = "Couldn't download HALCYON: couldn't find " + config.releaseSource.releaseHost +
                           " (check your internet connection or DNS).";
    screen = Screen::Failed;
}

}  // namespace halcyon
