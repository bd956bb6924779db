#include "host/graphics_hardware.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace halcyon {

bool graphicsHardwarePresent() {
    // A GPU driver offers a render node; a plain display controller (simpledrm,
    // a VM's frame buffer) offers only a card node. NVIDIA's own driver
    // without its DRM module has only its device file.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return access("/dev/nvidia0", R_OK | W_OK) == 0;
}

}  // namespace halcyon
