// The two run modes that open the window: the normal window, and the
// invisible one that saves a screenshot.
#pragma once

#include "app/command_line.h"

namespace halcyon {

// Returns the process exit code: 0, or 1 when the window could not start or
// the screenshot could not be written.
int runWindowMode(const CommandLine& commandLine, bool screenshotMode);

}  // namespace halcyon
