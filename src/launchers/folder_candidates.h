// Where each launcher keeps its folder on this system, most likely first.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "launchers/launcher_kind.h"

namespace halcyon {

using FolderCandidates = std::array<std::vector<std::string>, kLauncherKindCount>;

// home: the --home override, empty for the user's own. "Another folder" has none.
FolderCandidates launcherFolderCandidates(std::string_view home);

}  // namespace halcyon
