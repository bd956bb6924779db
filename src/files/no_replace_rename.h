// Moving a file or folder to a name that must still be free.
#pragma once

#include <filesystem>

namespace halcyon {

// Renames from to to, refusing to replace anything already at to (a plain
// rename on Linux would swallow an empty folder of that name). Returns 0,
// or the system error code (EEXIST when to is taken).
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace halcyon
