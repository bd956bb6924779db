// The window module's entry, called by the program once it knows a window or
// screenshot mode runs.
#include "app/build_settings.h"
#include "app/version.h"
#include "app/window_mode.h"
#include "app/window_module.h"
#include "host/program_services.h"

extern "C" __attribute__((visibility("default"))) int halcyonRunWindowMode(const halcyon::CommandLine& commandLine,
                                                                           bool screenshotMode) {
    halcyon::setProgramMetadata("HALCYON Installer", halcyon::kInstallerVersion, halcyon::settings::appId);
    return halcyon::runWindowMode(commandLine, screenshotMode);
}
