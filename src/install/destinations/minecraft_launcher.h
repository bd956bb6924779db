// The Minecraft Launcher's list of installations.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "install/install_types.h"

namespace halcyon {

struct LauncherProfileEntry {
    std::string id = "halcyon";
    std::string name = "HALCYON";
    std::string lastVersionId;
    std::string gameDir;  // empty: no own game folder, and an old one is removed
    std::string icon;
    std::string created;  // "%Y-%m-%dT%H:%M:%S.000Z"
};

// The profile file names, in the order they are edited.
inline constexpr const char* kLauncherProfileFiles[] = {"launcher_profiles.json",
                                                        "launcher_profiles_microsoft_store.json"};

std::string formatProfileTime(std::time_t time);

std::optional<std::string> editLauncherProfiles(std::string_view text, const LauncherProfileEntry& entry,
                                                std::string& error);

inline constexpr const char* kNoProfileListMessage =
    "The Minecraft Launcher hasn't created its list of installations in this folder yet. Open the launcher once, "
    "close it, and install again. Nothing was changed.";

// Before anything is written for an installation entry: the launcher must be
// closed (it rewrites its list when it closes) and must have made its list.
bool launcherReadyForInstallation(const InstallDestination& destination, std::string& message);

// Adds or updates the HALCYON installation in every profile list there is,
// each backed up first.
bool addLauncherInstallation(const InstallDestination& destination, const std::string& versionId,
                             const std::string& profileIcon, std::string& message);

}  // namespace halcyon
