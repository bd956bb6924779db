// Setting up the window's state from the command line, once before the first frame.
#pragma once

#include "app/command_line.h"
#include "ui/app.h"

namespace halcyon {

// --screen and --destination: the tab or screen, the chosen destination, a
// run 2.2 seconds under way for "installing", a sample outcome for "done" and
// "failed". t: the host's current time.
void applyCommandLine(App& app, const CommandLine& commandLine, double t);

}  // namespace halcyon
