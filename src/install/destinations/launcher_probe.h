// Whether the official Minecraft Launcher is running right now.
#pragma once

namespace halcyon {

// For processes of this user only; any error counts as not running.
bool isMinecraftLauncherRunning();

}  // namespace halcyon
