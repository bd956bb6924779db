#include "install/install_job.h"

#include <filesystem>

#include "install/install_plan.h"
#include "install/minecraft_launcher.h"
#include "install/safe_file.h"
#include "release/versions.h"

namespace halcyon {

InstallJob::InstallJob(InstallRequest request) : request(std::move(request)) {
    steps = buildInstallPlan(this->request.release, this->request.destination);
    worker = std::thread([this] { run(); });
}

InstallJob::~InstallJob() {
    cancelled.exchange(true);
    if (worker.joinable()) worker.join();
}

void InstallJob::advance(double) {}

void InstallJob::cancel() { cancelled.exchange(true); }

InstallProgress InstallJob::snapshot() {
    InstallProgress progress;
    std::lock_guard guard(lock);
    progress.steps = steps;
    progress.status = status;
    progress.finished = finished;
    progress.failed = failed;
    progress.message = message;
    progress.packagePath = packagePath;
    progress.packageOpened = packageOpened;
    progress.fraction = finished && !failed ? 1.0f : weightedProgress(steps, stepFraction);
    progress.versionLabel = displayVersion(request.release.version);
    return progress;
}

bool InstallJob::finishEarly(const char* text) {
    std::lock_guard guard(lock);
    finished = true;
    failed = true;
    message = text;
    return false;
}

void InstallJob::run() {
    const InstallDestination& destination = request.destination;
    if (destination.kind == LauncherKind::MinecraftLauncher && destination.createInstallation) {
        // The launcher rewrites its list of installations when it closes.
        if (isMinecraftLauncherRunning()) {
            finishEarly("The Minecraft Launcher is open. Close it, then install again: it rewrites its list of "
                        "installations when it closes, which would remove HALCYON's.");
            return;
        }
        bool hasProfiles = false;
        for (const char* name : kLauncherProfileFiles) {
            std::error_code error;
            hasProfiles |= std::filesystem::is_regular_file(pathFromUtf8(destination.path) / name, error);
        }
        if (!hasProfiles) {
            finishEarly(kNoProfileListMessage);
            return;
        }
    }

    std::size_t count = 0;
    {
        std::lock_guard guard(lock);
        count = steps.size();
    }
    for (std::size_t i = 0; i < count; ++i) {
        InstallStep step;
        {
            std::lock_guard guard(lock);
            steps[i].state = StepState::Active;
            stepFraction = 0.0f;
            status = steps[i].detail;
            step = steps[i];
        }
        std::string stepMessage;
        const bool ok = !cancelled.load() && runStep(step, stepMessage);
        std::lock_guard guard(lock);
        if (!ok) {
            failed = true;
            message = cancelled.load() ? kCancelledMessage : stepMessage;
            finished = true;
            return;
        }
        steps[i].state = StepState::Complete;
    }
    std::lock_guard guard(lock);
    status = "Done";
    finished = true;
}

bool InstallJob::runStep(const InstallStep& step, std::string& stepMessage) {
    switch (step.kind) {
    case StepKind::ReadReleaseList:
        return readManifest(stepMessage);
    case StepKind::DownloadFile:
        return download(stepMessage);
    case StepKind::VerifyFile:
        return verifyFile(stepMessage);
    case StepKind::SetUpLoader:
        return setUpFabricLoader(stepMessage);
    case StepKind::AddToModsFolder:
        return copyJarInto(request.destination.kind == LauncherKind::PrismLauncher
                               ? modsFolder
                               : installTargetFolder(request.destination),
                           stepMessage);
    case StepKind::CreateInstallation:
        return addLauncherProfile(stepMessage);
    case StepKind::CreateInstance:
        return createPrismInstance(stepMessage);
    case StepKind::PreparePackage:
        return prepareModpack(stepMessage);
    case StepKind::OpenPackage:
        return openModpack(stepMessage);
    case StepKind::CopyToFolder:
        return copyJarInto(installTargetFolder(request.destination), stepMessage);
    }
    stepMessage = "unknown step";
    return false;
}

}  // namespace halcyon
