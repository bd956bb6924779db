// The launchers' folders on Windows: under the user's profile and the roaming
// application-data folder.
#include <shlobj.h>
#include <windows.h>

#include "files/paths.h"
#include "launchers/folder_candidates.h"
#include "launchers/launcher_folders.h"

namespace halcyon {
namespace {

// Empty when the system cannot say.
std::string knownFolder(const KNOWNFOLDERID& id) {
    PWSTR wide = nullptr;
    std::string text;
    // On failure the text stays empty.
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &wide)) && wide != nullptr) {
        text = pathToDisplay(std::filesystem::path(wide));
    }
    // The buffer is freed whether or not the call succeeded, and freeing a null pointer does
    // nothing.
    CoTaskMemFree(wide);
    return text;
}

}  // namespace

FolderCandidates launcherFolderCandidates(std::string_view homeOverride) {
    std::string home;
    std::string roaming;
    if (!homeOverride.empty()) {
        home = std::string(homeOverride);
        // An override is assumed to use the usual profile layout, with roaming data under
        // AppData\Roaming.
        roaming = joinPath(home, {"AppData", "Roaming"});
    } else {
        // If a folder is unknown, the joined candidates come out relative (".minecraft"), and the
        // absolute-path check in launcher_folders.cpp rejects them.
        home = knownFolder(FOLDERID_Profile);
        roaming = knownFolder(FOLDERID_RoamingAppData);
    }

    FolderCandidates candidates;
    candidates[static_cast<int>(LauncherKind::MinecraftLauncher)] = {joinPath(roaming, {".minecraft"})};
    candidates[static_cast<int>(LauncherKind::CurseForge)] = {joinPath(home, {"curseforge", "minecraft"})};
    // The current ModrinthApp folder is tried before the older com.modrinth.theseus one.
    candidates[static_cast<int>(LauncherKind::ModrinthApp)] = {joinPath(roaming, {"ModrinthApp"}),
                                                               joinPath(roaming, {"com.modrinth.theseus"})};
    candidates[static_cast<int>(LauncherKind::PrismLauncher)] = {joinPath(roaming, {"PrismLauncher"})};
    return candidates;
}

}  // namespace halcyon
