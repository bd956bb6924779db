/*
 * Installs without a window. Reads the release list (capped in size), picks the release for the
 * configured profile, then runs an InstallJob into --folder, printing each finished step once and
 * in order. Returns 1 when the list can't be read, holds no release, or the job fails; otherwise
 * 0. Text from outside passes through printableText before it reaches the terminal.
 */
#include "app/headless_install.h"

#include <cstdio>

#include "app/app_config.h"
#include "base/clock.h"
#include "base/text.h"
#include "install/install_job.h"
#include "launchers/launcher_folders.h"
#include "net/http.h"

namespace halcyon {
namespace {

constexpr std::uint64_t kListLimit = 16777216;

}  // namespace

int runHeadlessInstall(const CommandLine& commandLine) {
    // No preview and no Downloads folder: the target folder serves as the downloads folder below.
    const AppConfig config = makeAppConfig(commandLine, false, "");

    std::string text;
    net::Options options;
    options.maxBytes = kListLimit;
    const net::Result fetched = net::getText(config.releaseSource.listUrl, text, options);
    if (!fetched.ok) {
        std::fprintf(stderr, "Couldn't read the release list: %s\n", printableText(fetched.message).c_str());
        return 1;
    }
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(text, config.releaseSource, secondsSinceEpoch(), error);
    std::optional<Release> release;
    // A release is only picked from a parsed list. The message tells a parse failure apart from a
    // list with no entry for the profile.
    if (list) release = pickRelease(*list, config.releaseSource.profileId);
    if (!release) {
        std::fprintf(stderr, "No release to install: %s\n", list ? "the list has none" : printableText(error).c_str());
        return 1;
    }

    InstallRequest request;
    request.release = *release;
    // A relative folder would reach launcher files as a relative text, which
    // the launcher resolves against its own working folder.
    const std::string absolute = absoluteFolder(commandLine.folder);
    // Dereferenced unchecked: the command line parser refuses any non-empty --install-to that is
    // not a destination, and this path only runs when --install-to is set.
    const LauncherFolder folder = folderEntry(*parseDestination(commandLine.installTo), absolute);
    request.destination.kind = folder.kind;
    request.destination.path = folder.path;
    request.destination.found = folder.found;
    // --no-profile turns off both the launcher installation and its own game folder.
    request.destination.createInstallation = !commandLine.noProfile;
    request.destination.ownGameFolder = !commandLine.noProfile;
    request.destination.downloadsFolder = absolute;
    request.source = config.releaseSource;
    request.profileIcon = config.profileIconDataUrl;
    request.fabricMeta = config.fabricMeta;
    request.handOffPackage = false;

    // Nothing from outside reaches the terminal raw.
    std::printf("Installing HALCYON %s (%s) into %s\n", printableText(release->version).c_str(),
                printableText(release->fileName).c_str(), printableText(commandLine.folder).c_str());
    std::fflush(stdout);

    int result = 1;
    InstallJob job(std::move(request));
    std::size_t printed = 0;
    // Woken by the worker as each step completes: a fixed poll would add up
    // to one interval of idling after the last step.
    std::uint64_t seen = 0;
    for (;;) {
        const InstallProgress progress = job.waitForStep(seen);
        // Prints only the leading run of completed steps, so a later step finishing before an
        // earlier one waits until the earlier completes.
        while (printed < progress.steps.size() && progress.steps[printed].state == StepState::Complete) {
            std::printf("  done: %s\n", printableText(progress.steps[printed].label).c_str());
            ++printed;
        }
        std::fflush(stdout);
        // Only a finished job ends the loop; a failure keeps the result at 1.
        if (progress.finished) {
            if (progress.failed) {
                std::fprintf(stderr, "Failed: %s\n", printableText(progress.message).c_str());
            } else {
                if (!progress.packagePath.empty()) std::printf("Profile package: %s\n", printableText(progress.packagePath).c_str());
                std::printf("Installed.\n");
                result = 0;
            }
            break;
        }
    }
    std::fflush(stdout);
    return result;
}

}  // namespace halcyon
