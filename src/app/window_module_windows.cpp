#include "app/window_module.h"

extern "C" int halcyonRunWindowMode(const halcyon::CommandLine& commandLine, bool screenshotMode);

namespace halcyon {

// The Windows program has the window linked in: one file, nothing to load.
int runWindowModeFromModule(const CommandLine& commandLine, bool screenshotMode) {
    return halcyonRunWindowMode(commandLine, screenshotMode);
}

}  // namespace halcyon
