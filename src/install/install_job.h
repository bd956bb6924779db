// A real install on a worker thread of its own.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "install/install_run.h"

namespace halcyon {

inline constexpr const char* kCancelledMessage = "Installation cancelled. Nothing more was changed.";

class InstallJob final : public InstallRun {
public:
    explicit InstallJob(InstallRequest request);  // builds the plan, starts the worker
    ~InstallJob() override;                       // cancels, then waits for the worker
    InstallJob(const InstallJob&) = delete;
    InstallJob& operator=(const InstallJob&) = delete;

    void advance(double now) override;
    InstallProgress snapshot() override;
    void cancel() override;

    // Sleeps until a step completes or the run finishes, unless that already
    // happened since the call that set seen (start it at 0); then a snapshot.
    // For an owner that only reports steps, instead of polling.
    InstallProgress waitForStep(std::uint64_t& seen);

private:
    InstallProgress snapshotLocked();  // lock held
    void stepChangedLocked();          // lock held: wakes waitForStep
    void run();
    // The one place that says which work each step does: false with a
    // message for the player on failure.
    bool runStep(const InstallStep& step, std::string& message);
    bool finishEarly(const std::string& message);  // a refusal before any step

    bool readManifest(std::string& message);
    bool download(std::string& message);
    bool loaderVersionKnown(std::string& message);  // asks Fabric once per run
    Release currentRelease();

    // Worker-only state, handed from step to step.
    InstallRequest request;
    std::atomic<bool> cancelled{false};
    CancelCheck cancelCheck;
    std::string jar;
    std::string jarSha256;
    std::string loaderVersion;
    std::string versionId;
    std::string modsFolder;

    std::mutex lock;  // guards the members below and request.release
    InstallProgress progress;  // fraction and version label are made by snapshot
    float stepFraction = 0.0f;
    std::uint64_t stepChanges = 0;  // completed steps plus finishing
    std::condition_variable stepChanged;

    std::thread worker;
};

}  // namespace halcyon
