// The window and screenshot modes live in a module beside the program, loaded
// only when one of them runs: a headless install then never loads SDL, the
// display and sound libraries or fontconfig, which cost it time and memory.
#pragma once

#include "app/command_line.h"

namespace halcyon {

// The module's file name, in the program's own folder, and its entry point:
// extern "C" int halcyonRunWindowMode(const CommandLine&, bool screenshotMode).
inline constexpr const char* kWindowModuleFile = "halcyon-installer-window.so";
inline constexpr const char* kWindowModuleEntry = "halcyonRunWindowMode";
using WindowModeEntry = int (*)(const CommandLine& commandLine, bool screenshotMode);

// Loads the module and runs the mode: its exit code, or 1 with a line on
// standard error when the module cannot be loaded.
int runWindowModeFromModule(const CommandLine& commandLine, bool screenshotMode);

}  // namespace halcyon
