// Finding each launcher's folder, read-only, once at start-up.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "launchers/launcher_kind.h"

namespace halcyon {

struct LauncherFolder {
    LauncherKind kind = LauncherKind::OtherFolder;
    std::string path;    // UTF-8, native separators
    bool found = false;  // absolute and an existing directory when made
};

using LauncherFolders = std::array<LauncherFolder, kLauncherKindCount>;

// home: the --home override, empty for $HOME.
LauncherFolders detectLauncherFolders(std::string_view home);

LauncherFolder folderEntry(LauncherKind kind, std::string_view path);

// A folder given relative to the working folder made absolute, without "."
// parts or a trailing separator; ".." parts stay for the system to resolve
// (through links). An absolute folder keeps its text.
std::string absoluteFolder(std::string_view folder);

// An absolute part replaces what came before; others are appended after "/".
std::string joinPath(std::string_view base, const std::vector<std::string>& parts);

}  // namespace halcyon
