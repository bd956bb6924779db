/*
 * Checks the Windows launcher folder candidates. With a home override, every candidate is joined
 * below it with backslashes; without one, the first candidate of each kind ends in the expected
 * suffix below the user's known folders.
 */
#include <gtest/gtest.h>

#include "launchers/folder_candidates.h"

namespace halcyon {
namespace {

TEST(WindowsFolderCandidates, HomeOverrideTakesTheRoamingFolderBelowIt) {
    const FolderCandidates c = launcherFolderCandidates("D:\\test");
    // The candidate lists are indexed by the LauncherKind value.
    auto of = [&](LauncherKind kind) { return c[static_cast<std::size_t>(kind)]; };
    EXPECT_EQ(of(LauncherKind::MinecraftLauncher), std::vector<std::string>{"D:\\test\\AppData\\Roaming\\.minecraft"});
    EXPECT_EQ(of(LauncherKind::CurseForge), std::vector<std::string>{"D:\\test\\curseforge\\minecraft"});
    // This kind has two candidates, and the test fixes their order.
    EXPECT_EQ(of(LauncherKind::ModrinthApp), (std::vector<std::string>{"D:\\test\\AppData\\Roaming\\ModrinthApp",
                                                                       "D:\\test\\AppData\\Roaming\\com.modrinth.theseus"}));
    EXPECT_EQ(of(LauncherKind::PrismLauncher), std::vector<std::string>{"D:\\test\\AppData\\Roaming\\PrismLauncher"});
    // OtherFolder has no candidates at all.
    EXPECT_TRUE(of(LauncherKind::OtherFolder).empty());
}

TEST(WindowsFolderCandidates, WithoutOverrideTheyLieUnderTheKnownFolders) {
    const FolderCandidates c = launcherFolderCandidates("");
    // Only the suffix is checked because the real known-folder location differs per machine;
    // front() needs a non-empty list.
    const std::string minecraft = c[static_cast<std::size_t>(LauncherKind::MinecraftLauncher)].front();
    EXPECT_TRUE(minecraft.ends_with("\\AppData\\Roaming\\.minecraft")) << minecraft;
    const std::string curseforge = c[static_cast<std::size_t>(LauncherKind::CurseForge)].front();
    EXPECT_TRUE(curseforge.ends_with("\\curseforge\\minecraft")) << curseforge;
}

}  // namespace
}  // namespace halcyon
