// The Minecraft Launcher holds a named mutex while it runs.
#include <windows.h>

#include "install/destinations/launcher_probe.h"

namespace halcyon {

bool isMinecraftLauncherRunning() {
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"MojangLauncher");
    if (mutex != nullptr) {
        CloseHandle(mutex);
        return true;
    }
    // It exists, but belongs to another security context.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace halcyon
