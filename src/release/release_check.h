// Fetches the release list (and the installer update document) on a thread of
// its own so that the window stays responsive.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "release/release.h"

namespace halcyon {

enum class ReleaseCheckState : std::int32_t { Checking = 0, Found = 1, Failed = 2 };

struct ReleaseCheckSnapshot {
    ReleaseCheckState state = ReleaseCheckState::Checking;
    std::optional<Release> release;
    std::string message;
    std::string latestVersion;
    std::string latestUrl;
};

class ReleaseCheck {
public:
    // Starts the worker at once. An empty updateUrl turns the update check off.
    ReleaseCheck(ReleaseSource source, std::string updateUrl);
    // Stops a transfer in progress within one body chunk, then joins.
    ~ReleaseCheck();
    ReleaseCheck(const ReleaseCheck&) = delete;
    ReleaseCheck& operator=(const ReleaseCheck&) = delete;

    ReleaseCheckSnapshot snapshot() const;

private:
    void run();

    ReleaseSource source;
    std::string updateUrl;
    std::atomic<bool> stopping{false};
    mutable std::mutex lock;
    ReleaseCheckState state = ReleaseCheckState::Checking;
    std::optional<Release> release;
    std::string message;
    std::string latestVersion;
    std::string latestUrl;
    std::thread thread;
};

}  // namespace halcyon
