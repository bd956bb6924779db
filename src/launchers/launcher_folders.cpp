#include "launchers/launcher_folders.h"

#include <filesystem>
#include <system_error>

#include "files/paths.h"
#include "launchers/folder_candidates.h"

namespace halcyon {
namespace {

// Only the folder itself is looked at; whatever the launcher keeps inside is
// checked when installing.
bool isExistingDirectory(std::string_view path) {
    // A name with a NUL byte would be cut short by the system and name another path.
    if (!isAbsolutePath(path) || path.find('\0') != std::string_view::npos) return false;
    std::error_code error;
    return std::filesystem::is_directory(pathFromUtf8(path), error) && !error;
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

LauncherFolders detectLauncherFolders(std::string_view home) {
    const FolderCandidates candidates = launcherFolderCandidates(home);
    LauncherFolders folders;
    for (int i = 0; i < kLauncherKindCount; ++i) {
        const auto kind = static_cast<LauncherKind>(i);
        folders[static_cast<std::size_t>(i)] =
            kind == LauncherKind::OtherFolder ? LauncherFolder{} : firstExisting(kind, candidates[static_cast<std::size_t>(i)]);
    }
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
    if (folder.empty() || isAbsolutePath(folder)) return std::string(folder);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(pathFromUtf8(folder), error);
    if (error) return std::string(folder);
    std::filesystem::path cleaned;
    for (const std::filesystem::path& part : absolute) {
        if (part != "." && !part.empty()) cleaned /= part;
    }
    return pathToDisplay(cleaned);
}

std::string joinPath(std::string_view base, const std::vector<std::string>& parts) {
    std::string result(base);
    for (const std::string& part : parts) {
        if (isAbsolutePath(part)) {
            result = part;
            continue;
        }
        // The system's own separator, so that a joined path reads as one.
        constexpr char separator = static_cast<char>(std::filesystem::path::preferred_separator);
        if (!result.empty() && result.back() != '/' && result.back() != separator) result += separator;
        result += part;
    }
    return result;
}

}  // namespace halcyon
