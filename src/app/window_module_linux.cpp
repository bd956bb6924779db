#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/window_module.h"

namespace halcyon {

int runWindowModeFromModule(const CommandLine& commandLine, bool screenshotMode) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string module = (program.parent_path() / kWindowModuleFile).string();
    // Its references to the program's own code bind to the program's copy.
    void* handle = error ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle != nullptr ? ::dlsym(handle, kWindowModuleEntry) : nullptr;
    if (entry == nullptr) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "Cannot start: the window module %s did not load (%s)\n", module.c_str(),
                     reason != nullptr ? reason : error.message().c_str());
        return 1;
    }
    // Left loaded: SDL may still run exit handlers of its own.
    return reinterpret_cast<WindowModeEntry>(entry)(commandLine, screenshotMode);
}

}  // namespace halcyon
