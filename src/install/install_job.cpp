/*
 * Runs an install plan on a worker thread of its own while other threads read progress snapshots.
 * The constructor builds the plan and starts the worker; run walks the steps in order and hands
 * each to runStep. The first failure or cancel marks the run finished and failed. State handed
 * from step to step (jar, digest, loader version, version id, mods folder) is touched only by the
 * worker, while progress, stepFraction and the release are guarded by lock. Each completed step
 * and the finish raise stepChanges and notify waitForStep.
 */
#include "install/install_job.h"

#include "install/destinations/fabric_loader.h"
#include "install/destinations/folder.h"
#include "install/destinations/minecraft_launcher.h"
#include "install/destinations/modpack.h"
#include "install/destinations/prism_launcher.h"
#include "install/download.h"
#include "install/install_plan.h"
#include "release/labels.h"
#include "release/versions.h"

namespace halcyon {

InstallJob::InstallJob(InstallRequest request) : request(std::move(request)) {
    // Set before the worker starts, so every helper given cancelCheck reads the same atomic flag.
    cancelCheck = [this] { return cancelled.load(); };
    // Uses this->request because the parameter of the same name was already moved from in the
    // initializer.
    progress.steps = buildInstallPlan(this->request.release, this->request.destination, this->request.source.releaseHost);
    // Started last, so the worker sees a complete plan and cancelCheck.
    worker = std::thread([this] { run(); });
}

InstallJob::~InstallJob() {
    // Cancelling before join lets the worker stop at its next check instead of finishing the whole
    // install while the destructor waits.
    cancelled.exchange(true);
    if (worker.joinable()) worker.join();
}

// Does nothing: progress moves only on the worker thread.
void InstallJob::advance(double) {}

void InstallJob::cancel() { cancelled.exchange(true); }

InstallProgress InstallJob::snapshot() {
    std::lock_guard guard(lock);
    return snapshotLocked();
}

InstallProgress InstallJob::waitForStep(std::uint64_t& seen) {
    std::unique_lock guard(lock);
    // Returns at once if steps changed since seen; for example, with seen 2 and stepChanges 3
    // there is no wait, and seen becomes 3.
    stepChanged.wait(guard, [&] { return stepChanges != seen; });
    seen = stepChanges;
    return snapshotLocked();
}

void InstallJob::stepChangedLocked() {
    ++stepChanges;
    stepChanged.notify_all();
}

InstallProgress InstallJob::snapshotLocked() {
    InstallProgress copy = progress;
    // A successful finish shows 1.0 whatever the weights; a failed run keeps the weighted progress
    // of where it stopped.
    copy.fraction = progress.finished && !progress.failed ? 1.0f : weightedProgress(progress.steps, stepFraction);
    copy.versionLabel = displayVersion(request.release.version);
    return copy;
}

// Marks the run finished and failed without touching any step, and wakes waitForStep.
bool InstallJob::finishEarly(const std::string& text) {
    std::lock_guard guard(lock);
    progress.finished = true;
    progress.failed = true;
    progress.message = text;
    stepChangedLocked();
    return false;
}

void InstallJob::run() {
    const InstallDestination& destination = request.destination;
    // Checked before any step, so a refused installation leaves nothing downloaded or written.
    if (destination.kind == LauncherKind::MinecraftLauncher && destination.createInstallation) {
        std::string refusal;
        if (!launcherReadyForInstallation(destination, refusal)) {
            finishEarly(refusal);
            return;
        }
    }

    std::size_t count = 0;
    {
        std::lock_guard guard(lock);
        // Read once; within this file steps only get new labels after construction, so the count
        // stays valid.
        count = progress.steps.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        InstallStep step;
        {
            std::lock_guard guard(lock);
            progress.steps[i].state = StepState::Active;
            stepFraction = 0.0f;
            progress.status = progress.steps[i].detail;
            // The step is copied under the lock, so runStep works without holding it and snapshots
            // go on during long steps.
            step = progress.steps[i];
        }
        std::string stepMessage;
        // A cancel seen before the step skips its work entirely.
        const bool ok = !cancelled.load() && runStep(step, stepMessage);
        std::lock_guard guard(lock);
        if (!ok) {
            progress.failed = true;
            // The flag is checked again, so a step that failed because of a cancel reports the
            // cancel message instead of its own text.
            progress.message = cancelled.load() ? kCancelledMessage : stepMessage;
            progress.finished = true;
            stepChangedLocked();
            return;
        }
        progress.steps[i].state = StepState::Complete;
        stepChangedLocked();
    }
    std::lock_guard guard(lock);
    progress.status = "Done";
    progress.finished = true;
    stepChangedLocked();
}

Release InstallJob::currentRelease() {
    // The release only changes in readManifest, on this same thread; the
    // lock is for the snapshots read meanwhile.
    std::lock_guard guard(lock);
    return request.release;
}

bool InstallJob::runStep(const InstallStep& step, std::string& stepMessage) {
    const InstallDestination& destination = request.destination;
    switch (step.kind) {
    case StepKind::ReadReleaseList:
        return readManifest(stepMessage);
    case StepKind::DownloadFile:
        return download(stepMessage);
    case StepKind::VerifyFile:
        return checkDownload(currentRelease(), jar, jarSha256, stepMessage);
    case StepKind::SetUpLoader:
        // loaderVersionKnown runs first, so the Fabric version is chosen once and reused by later
        // steps.
        return loaderVersionKnown(stepMessage) &&
               writeFabricProfile(request.fabricMeta, currentRelease(), loaderVersion, destination.path, cancelCheck,
                                  versionId, stepMessage);
    case StepKind::AddToModsFolder:
        // For Prism Launcher, the mods folder is the one the earlier CreateInstance step found,
        // which may be ".minecraft/mods" in an older instance; other kinds use the planned folder.
        return copyJarInto(destination.kind == LauncherKind::PrismLauncher ? modsFolder
                                                                           : installTargetFolder(destination),
                           currentRelease().fileName, jar, stepMessage);
    case StepKind::CreateInstallation:
        return addLauncherInstallation(destination, versionId, request.profileIcon, stepMessage);
    case StepKind::CreateInstance:
        return loaderVersionKnown(stepMessage) &&
               setUpPrismInstance(destination, currentRelease(), loaderVersion, jar, modsFolder, stepMessage);
    case StepKind::PreparePackage: {
        std::string path;
        if (!loaderVersionKnown(stepMessage) ||
            !writeModpack(destination, currentRelease(), loaderVersion, jar, path, stepMessage)) {
            return false;
        }
        std::lock_guard guard(lock);
        progress.packagePath = path;
        return true;
    }
    case StepKind::OpenPackage: {
        std::string path;
        {
            std::lock_guard guard(lock);
            path = progress.packagePath;
        }
        // Failing to open the package does not fail the step; only packageOpened records it.
        const bool opened = handOffModpack(request, path);
        std::lock_guard guard(lock);
        progress.packageOpened = opened;
        return true;
    }
    case StepKind::CopyToFolder:
        return copyJarInto(installTargetFolder(destination), currentRelease().fileName, jar, stepMessage);
    }
    // Reached only for a kind that none of the cases above handles.
    stepMessage = "unknown step";
    return false;
}

bool InstallJob::readManifest(std::string& stepMessage) {
    Release chosen;
    if (!rereadReleaseList(request.source, cancelCheck, chosen, stepMessage)) return false;
    std::lock_guard guard(lock);
    // Only a different sequence or digest counts as a new release; the download and check labels
    // are then redone under the lock that snapshots use.
    if (chosen.sequence != request.release.sequence || chosen.sha256 != request.release.sha256) {
        request.release = chosen;
        for (InstallStep& step : progress.steps) {
            if (step.kind == StepKind::DownloadFile) {
                step.label = "Download HALCYON " + displayVersion(chosen.version);
                step.detail = chosen.fileName;
            } else if (step.kind == StepKind::VerifyFile) {
                step.detail = shortChecksum(chosen.sha256);
            }
        }
    }
    return true;
}

bool InstallJob::download(std::string& stepMessage) {
    const Release release = currentRelease();
    // The text and fraction are computed before locking; a size of 0 keeps the fraction at 0
    // instead of dividing by zero.
    const auto onProgress = [this, &release](std::uint64_t received) {
        const std::string text = progressDetail(received, release.sizeBytes);
        const float fraction =
            release.sizeBytes > 0 ? static_cast<float>(static_cast<double>(received) / release.sizeBytes) : 0.0f;
        std::lock_guard guard(lock);
        stepFraction = fraction;
        progress.status = text;
    };
    return downloadRelease(release, cancelCheck, onProgress, jar, jarSha256, stepMessage);
}

bool InstallJob::loaderVersionKnown(std::string& stepMessage) {
    // An empty loaderVersion means Fabric has not been asked yet; after one success it is filled,
    // and later calls return at once.
    return !loaderVersion.empty() ||
           chooseLoaderVersion(request.fabricMeta, currentRelease(), cancelCheck, loaderVersion, stepMessage);
}

}  // namespace halcyon
