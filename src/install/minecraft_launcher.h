// The Minecraft Launcher's list of installations.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

struct LauncherProfileEntry {
    std::string id = "halcyon";
    std::string name = "HALCYON";
    std::string lastVersionId;
    std::string gameDir;  // empty: no own game folder, and an old one is removed
    std::string icon;
    std::string created;  // "%Y-%m-%dT%H:%M:%S.000Z"
};

// Whether the official launcher runs as a process of this user.
bool isMinecraftLauncherRunning();

// The profile file names, in the order they are edited.
inline constexpr const char* kLauncherProfileFiles[] = {"launcher_profiles.json",
                                                        "launcher_profiles_microsoft_store.json"};

std::string formatProfileTime(std::time_t time);

std::optional<std::string> editLauncherProfiles(std::string_view text, const LauncherProfileEntry& entry,
                                                std::string& error);

}  // namespace halcyon
