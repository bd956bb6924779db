#include <windows.h>

#include <cerrno>

#include "files/no_replace_rename.h"

namespace halcyon {

// Without MOVEFILE_REPLACE_EXISTING the move never takes a name in use,
// a folder's included.
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return 0;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return EEXIST;
    return static_cast<int>(error);
}

}  // namespace halcyon
