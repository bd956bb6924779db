// The launchers' folders on Linux: their own folders under home or the XDG
// data folder, then the Flatpak sandboxes.
#include "launchers/folder_candidates.h"

#include <cstdlib>

#include "files/paths.h"
#include "launchers/launcher_folders.h"

namespace halcyon {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

FolderCandidates launcherFolderCandidates(std::string_view homeOverride) {
    std::string home;
    std::string data;
    if (!homeOverride.empty()) {
        home = std::string(homeOverride);
        data = joinPath(home, {".local", "share"});
    } else {
        home = environment("HOME");
        data = environment("XDG_DATA_HOME");
        // The XDG rules ask programs to ignore a relative value.
        if (!isAbsolutePath(data)) data = joinPath(home, {".local", "share"});
    }

    FolderCandidates candidates;
    candidates[static_cast<int>(LauncherKind::MinecraftLauncher)] = {
        joinPath(home, {".minecraft"}), joinPath(home, {".var", "app", "com.mojang.Minecraft", ".minecraft"})};
    candidates[static_cast<int>(LauncherKind::CurseForge)] = {joinPath(home, {"curseforge", "minecraft"})};
    candidates[static_cast<int>(LauncherKind::ModrinthApp)] = {
        joinPath(data, {"ModrinthApp"}), joinPath(data, {"com.modrinth.theseus"}),
        joinPath(home, {".var", "app", "com.modrinth.ModrinthApp", "data", "ModrinthApp"})};
    candidates[static_cast<int>(LauncherKind::PrismLauncher)] = {
        joinPath(data, {"PrismLauncher"}),
        joinPath(home, {".var", "app", "org.prismlauncher.PrismLauncher", "data", "PrismLauncher"})};
    return candidates;
}

}  // namespace halcyon
