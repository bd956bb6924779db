// Installing without a window (--install-to): prints progress, returns 0 or 1.
#pragma once

#include "app/command_line.h"

namespace halcyon {

int runHeadlessInstall(const CommandLine& commandLine);

}  // namespace halcyon
