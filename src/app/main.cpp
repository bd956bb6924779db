// Program entry: parse the command line, set the metadata and the user agent,
// then run exactly one mode.
#include "app/app_config.h"
#include "app/build_settings.h"
#include "app/command_line.h"
#include "app/headless_install.h"
#include "app/window_mode.h"
#include "host/program_entry.h"
#include "host/program_services.h"
#include "net/http.h"

using namespace halcyon;

int main(int argc, char** argv) {
    CommandLine commandLine;
    const std::string refusal = parseCommandLine(argc, argv, commandLine);
    if (!refusal.empty()) {
        logLine(refusal);
        return 2;
    }
    const bool screenshotMode = !commandLine.screenshot.empty();

    setProgramMetadata("HALCYON Installer", kInstallerVersion, settings::appId);
    net::initialize();
    net::setUserAgent(installerUserAgent());

    if (!commandLine.installTo.empty()) return runHeadlessInstall(commandLine);
    return runWindowMode(commandLine, screenshotMode);
}
