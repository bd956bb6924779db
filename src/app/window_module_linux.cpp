#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/window_module.h"

namespace halcyon {

namespace {

// The file this code was mapped from. /proc/self/exe names the dynamic loader
// instead when the program is started through it (as scripts/run does), so
// the mapping that holds this very function is asked instead.
std::filesystem::path programFile() {
    const auto here = reinterpret_cast<std::uintptr_t>(&runWindowModeFromModule);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, path);
        const std::size_t dash = range.find('-');
        if (dash == std::string::npos || path.empty() || path[0] != '/') continue;
        const std::uintptr_t low = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t high = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (here >= low && here < high) return path;
    }
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

int runWindowModeFromModule(const CommandLine& commandLine, bool screenshotMode) {
    const std::filesystem::path program = programFile();
    const std::string module = (program.parent_path() / kWindowModuleFile).string();
    // The module has no core of its own: its references to it bind to the program, which exports it.
    void* handle = program.empty() ? nullptr : ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = handle != nullptr ? ::dlsym(handle, kWindowModuleEntry) : nullptr;
    if (entry == nullptr) {
        const char* reason = ::dlerror();
        std::fprintf(stderr, "Cannot start: the window module %s did not load (%s)\n", module.c_str(),
                     reason != nullptr ? reason : "the program's own file was not found");
        return 1;
    }
    // Left loaded: SDL may still run exit handlers of its own.
    return reinterpret_cast<WindowModeEntry>(entry)(commandLine, screenshotMode);
}

}  // namespace halcyon
