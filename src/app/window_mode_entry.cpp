// The window module's entry, called by the program once it knows a window or
// screenshot mode runs.
#include "app/build_settings.h"
#include "app/version.h"
#include "app/window_mode.h"
#include "app/window_module.h"
#include "host/program_services.h"

#ifdef _WIN32
#define HALCYON_MODULE_ENTRY
#else
#define HALCYON_MODULE_ENTRY __attribute__((visibility("default")))
#endif

extern "C" HALCYON_MODULE_ENTRY int halcyonRunWindowMode(const halcyon::CommandLine& commandLine,
                                                        bool screenshotMode) {
    halcyon::setProgramMetadata("HALCYON Installer", halcyon::kInstallerVersion, halcyon::settings::appId);
    return halcyon::runWindowMode(commandLine, screenshotMode);
}
