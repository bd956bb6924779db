// Program entry: parse the command line, set the user agent, then run exactly
// one mode. The window's modes are loaded only when they run.
#include <cstdio>

#include "app/app_config.h"
#include "app/command_line.h"
#include "app/headless_install.h"
#include "app/window_module.h"
#ifdef _WIN32
#include "host/program_entry.h"  // the window is linked in there
#endif
#include "net/http.h"

using namespace halcyon;

int main(int argc, char** argv) {
    CommandLine commandLine;
    const std::string refusal = parseCommandLine(argc, argv, commandLine);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
        return 2;
    }
    const bool screenshotMode = !commandLine.screenshot.empty();

    net::initialize();
    net::setUserAgent(installerUserAgent());

    if (!commandLine.installTo.empty()) return runHeadlessInstall(commandLine);
    return runWindowModeFromModule(commandLine, screenshotMode);
}
