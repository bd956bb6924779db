// The temporary file opened without sharing: while a writer holds it, no one
// else can open, remove or rename over it, which is what tells a leftover
// from a live writer here.
#include <io.h>
#include <windows.h>

#include <cstdint>

#include "files/temporary_file.h"

namespace halcyon {
namespace {

constexpr int kAttempts = 100;    // leftovers removed before giving up
constexpr int kWaitRounds = 1200;  // 50 ms each: how long another writer may hold the name
constexpr DWORD kWaitMillis = 50;

HANDLE systemHandle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool isFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

TemporaryFile::~TemporaryFile() {
    if (handle < 0) return;
    if (!replaced) {
        // Marked through the open handle: only our own file goes.
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(systemHandle(handle), FileDispositionInfo, &disposition, sizeof disposition);
    }
    _close(handle);
}

bool TemporaryFile::create(const std::filesystem::path& temporary, const std::filesystem::path&) {
    // The new file takes the access its folder hands down, as any new file there.
    int removed = 0;
    int waited = 0;
    while (removed < kAttempts && waited < kWaitRounds) {
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), 0);
            if (fd < 0) {
                CloseHandle(file);
                DeleteFileW(temporary.c_str());
                return false;
            }
            path = temporary;
            handle = fd;
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
            // Another writer holds the name, or a removal is still pending.
            Sleep(kWaitMillis);
            ++waited;
            continue;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return false;
        if (isFolder(temporary)) return false;
        // A leftover or a link (the link itself goes, never what it points to).
        if (DeleteFileW(temporary.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
            ++removed;
            continue;
        }
        const DWORD removal = GetLastError();
        if (removal != ERROR_SHARING_VIOLATION && removal != ERROR_ACCESS_DENIED) return false;
        Sleep(kWaitMillis);
        ++waited;
    }
    return false;
}

bool TemporaryFile::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(systemHandle(handle), bytes, chunk, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool TemporaryFile::sync() { return FlushFileBuffers(systemHandle(handle)) != 0; }

int TemporaryFile::replace(const std::filesystem::path& target) {
    // An open file without sharing cannot be moved: close it first.
    _close(handle);
    handle = -1;
    if (!MoveFileExW(path.c_str(), target.c_str(), MOVEFILE_COPY_ALLOWED | MOVEFILE_REPLACE_EXISTING)) {
        const int error = static_cast<int>(GetLastError());
        DeleteFileW(path.c_str());
        return error;
    }
    replaced = true;
    return 0;
}

}  // namespace halcyon
