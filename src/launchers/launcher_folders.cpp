#include "launchers/launcher_folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace halcyon {
namespace {

bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Only the folder itself is looked at; whatever the launcher keeps inside is
// checked when installing.
bool isExistingDirectory(std::string_view path) {
    // A name with a NUL byte would be cut short by the system and name another path.
    if (!isAbsolute(path) || path.find('\0') != std::string_view::npos) return false;
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(std::string(path)), error) && !error;
}

LauncherFolder firstExisting(LauncherKind kind, const std::vector<std::string>& candidates) {
    LauncherFolder entry;
    entry.kind = kind;
    for (const std::string& candidate : candidates) {
        if (isExistingDirectory(candidate)) {
            entry.path = candidate;
            entry.found = true;
            return entry;
        }
    }
    // Not found: still show where we looked first.
    if (!candidates.empty()) entry.path = candidates.front();
    return entry;
}

}  // namespace

LauncherFolders detectLauncherFolders(std::string_view homeOverride) {
    std::string home;
    std::string data;
    if (!homeOverride.empty()) {
        home = std::string(homeOverride);
        data = joinPath(home, {".local", "share"});
    } else {
        home = environment("HOME");
        data = environment("XDG_DATA_HOME");
        // The XDG rules ask programs to ignore a relative value.
        if (!isAbsolute(data)) data = joinPath(home, {".local", "share"});
    }

    LauncherFolders folders;
    folders[static_cast<int>(LauncherKind::MinecraftLauncher)] =
        firstExisting(LauncherKind::MinecraftLauncher,
                      {joinPath(home, {".minecraft"}),
                       joinPath(home, {".var", "app", "com.mojang.Minecraft", ".minecraft"})});
    folders[static_cast<int>(LauncherKind::CurseForge)] =
        firstExisting(LauncherKind::CurseForge, {joinPath(home, {"curseforge", "minecraft"})});
    folders[static_cast<int>(LauncherKind::ModrinthApp)] =
        firstExisting(LauncherKind::ModrinthApp,
                      {joinPath(data, {"ModrinthApp"}), joinPath(data, {"com.modrinth.theseus"}),
                       joinPath(home, {".var", "app", "com.modrinth.ModrinthApp", "data", "ModrinthApp"})});
    folders[static_cast<int>(LauncherKind::PrismLauncher)] = firstExisting(
        LauncherKind::PrismLauncher,
        {joinPath(data, {"PrismLauncher"}),
         joinPath(home, {".var", "app", "org.prismlauncher.PrismLauncher", "data", "PrismLauncher"})});
    folders[static_cast<int>(LauncherKind::OtherFolder)] = LauncherFolder{};
    return folders;
}

LauncherFolder folderEntry(LauncherKind kind, std::string_view path) {
    LauncherFolder entry;
    entry.kind = kind;
    entry.path = std::string(path);
    entry.found = isExistingDirectory(path);
    return entry;
}

std::string absoluteFolder(std::string_view folder) {
    if (folder.empty() || isAbsolute(folder)) return std::string(folder);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(std::string(folder)), error);
    if (error) return std::string(folder);
    std::filesystem::path cleaned;
    for (const std::filesystem::path& part : absolute) {
        if (part != "." && !part.empty()) cleaned /= part;
    }
    return cleaned.string();
}

std::string joinPath(std::string_view base, const std::vector<std::string>& parts) {
    std::string result(base);
    for (const std::string& part : parts) {
        if (isAbsolute(part)) {
            result = part;
            continue;
        }
        if (!result.empty() && result.back() != '/') result += '/';
        result += part;
    }
    return result;
}

}  // namespace halcyon
