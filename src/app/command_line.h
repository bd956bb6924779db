// The command line: run mode and its settings. Parsing never prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launchers/launcher_kind.h"

namespace halcyon {

struct ScriptedKey {
    std::int32_t key = 0;  // Dear ImGui key number
    bool shift = false;

    bool operator==(const ScriptedKey&) const = default;
};

struct CommandLine {
    std::string screenshot;
    std::string screen = "install";
    std::string expect;
    std::string destination;
    std::string home;
    std::string manifestUrl;
    std::string installTo;
    std::string folder;
    bool noProfile = false;
    std::vector<ScriptedKey> keys;
    std::int32_t width = 1000;
    std::int32_t height = 640;
    float scale = 0.0f;
};

// Fills commandLine from argv[1..]; returns "" or the refusal message.
std::string parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine);

std::optional<LauncherKind> parseDestination(std::string_view name);

}  // namespace halcyon
