// A real install on a worker thread of its own.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "install/install_run.h"

namespace halcyon {

inline constexpr const char* kCancelledMessage = "Installation cancelled. Nothing more was changed.";
inline constexpr const char* kNoProfileListMessage =
    "The Minecraft Launcher hasn't created its list of installations in this folder yet. Open the launcher once, "
    "close it, and install again. Nothing was changed.";

class InstallJob final : public InstallRun {
public:
    explicit InstallJob(InstallRequest request);  // builds the plan, starts the worker
    ~InstallJob() override;                       // cancels, then waits for the worker
    InstallJob(const InstallJob&) = delete;
    InstallJob& operator=(const InstallJob&) = delete;

    void advance(double now) override;
    InstallProgress snapshot() override;
    void cancel() override;

private:
    void run();
    bool runStep(const InstallStep& step, std::string& message);
    bool finishEarly(const char* message);  // a refusal before any step

    // Step operations: false with a message for the player on failure.
    bool readManifest(std::string& message);
    bool download(std::string& message);
    bool verifyFile(std::string& message);
    bool resolveLoaderVersion(std::string& message);
    bool setUpFabricLoader(std::string& message);
    bool copyJarInto(const std::string& folder, std::string& message);
    bool addLauncherProfile(std::string& message);
    bool createPrismInstance(std::string& message);
    bool prepareModpack(std::string& message);
    bool openModpack(std::string& message);

    InstallRequest request;
    std::atomic<bool> cancelled{false};
    std::string fileData;
    std::string fileSha256;
    std::string loaderVersion;
    std::string versionId;
    std::string modsFolder;

    std::mutex lock;  // guards the members below and request.release
    std::vector<InstallStep> steps;
    float stepFraction = 0.0f;
    std::string status;
    bool finished = false;
    bool failed = false;
    std::string message;
    std::string packagePath;
    bool packageOpened = false;

    std::thread worker;
};

}  // namespace halcyon
