// The five destinations, numbered and ordered the same everywhere.
#pragma once

#include <cstdint>
#include <string_view>

namespace halcyon {

enum class LauncherKind : std::int32_t {
    MinecraftLauncher = 0,
    CurseForge = 1,
    ModrinthApp = 2,
    PrismLauncher = 3,
    OtherFolder = 4,
};

inline constexpr int kLauncherKindCount = 5;

std::string_view launcherName(LauncherKind kind);         // "Minecraft Launcher"
std::string_view launcherPhrase(LauncherKind kind);       // "the Minecraft Launcher"
std::string_view launcherCommandName(LauncherKind kind);  // "minecraft"

}  // namespace halcyon
