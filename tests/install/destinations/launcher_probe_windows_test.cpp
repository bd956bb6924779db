/*
 * Tests that isMinecraftLauncherRunning is true exactly while a named mutex with the name the
 * probe looks for exists, and that a longer name starting the same way is ignored.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "install/destinations/launcher_probe.h"

namespace halcyon {
namespace {

TEST(WindowsLauncherProbe, RunningExactlyWhileTheNamedMutexExists) {
    EXPECT_FALSE(isMinecraftLauncherRunning());
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"MojangLauncher");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(isMinecraftLauncherRunning());
    // Closing the only handle destroys the named mutex, so the probe must turn false again.
    CloseHandle(mutex);
    EXPECT_FALSE(isMinecraftLauncherRunning());
}

TEST(WindowsLauncherProbe, AnotherNameDoesNotCount) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"MojangLauncherX");
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(isMinecraftLauncherRunning());
    CloseHandle(mutex);
}

}  // namespace
}  // namespace halcyon
