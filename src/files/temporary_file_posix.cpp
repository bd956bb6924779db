#include "files/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace halcyon {
namespace {

// Another attempt follows only when another writer of the same file has
// finished with the temporary name, or a leftover was removed. Writers of one
// file queue up that way, and on a busy machine one of them can lose the race
// for the name many times in a row; the bound only stops a name that keeps
// coming back.
constexpr int kAttempts = 10000;

int openRetrying(const char* path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void lockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Whether the open file is still the one under that name.
bool isStillNamed(int fd, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Something already carries the temporary name: a leftover of a run that
// stopped, a planted link, or another writer at work. A writer keeps its lock
// until its rename, so taking the lock tells a leftover from a live one.
// False when the name belongs to something that is not ours to remove.
bool clearTemporaryName(const std::filesystem::path& path) {
    const int fd = openRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        // A link (never opened, never followed) or a socket.
        if (errno == ELOOP || errno == ENXIO) return ::unlink(path.c_str()) == 0 || errno == ENOENT;
        return false;
    }
    struct stat status {};
    bool cleared = false;
    if (::fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode)) {
        lockExclusively(fd);
        cleared = !isStillNamed(fd, path) || ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }
    ::close(fd);
    return cleared;
}

// Permission bits never wider than the original's: when its group cannot be
// kept, the group bits go.
void copyAccess(int fd, const struct stat& original) {
    struct stat created {};
    if (::fstat(fd, &created) != 0) return;
    mode_t mode = original.st_mode & 0777;
    if (created.st_uid != original.st_uid || created.st_gid != original.st_gid) {
        if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0 && created.st_gid != original.st_gid) {
            mode &= ~static_cast<mode_t>(070);
        }
    }
    ::fchmod(fd, mode);
}

}  // namespace

TemporaryFile::~TemporaryFile() {
    if (handle < 0) return;
    // Only our own file goes, never one another writer has put there since.
    if (!replaced && isStillNamed(handle, path)) ::unlink(path.c_str());
    ::close(handle);
}

bool TemporaryFile::create(const std::filesystem::path& temporary, const std::filesystem::path& accessFrom) {
    struct stat original {};
    const bool copiesAccess =
        !accessFrom.empty() && ::stat(accessFrom.c_str(), &original) == 0 && S_ISREG(original.st_mode);
    // A copy of a private file starts private and only then gets its bits.
    const mode_t startMode = copiesAccess ? 0600 : 0666;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd =
            openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, startMode);
        if (fd < 0) {
            if (errno == EEXIST && clearTemporaryName(temporary)) continue;
            return false;
        }
        lockExclusively(fd);
        // Another writer may have taken the name over before the lock.
        if (!isStillNamed(fd, temporary)) {
            ::close(fd);
            continue;
        }
        if (copiesAccess) copyAccess(fd, original);
        path = temporary;
        handle = fd;
        return true;
    }
    return false;
}

bool TemporaryFile::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(handle, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool TemporaryFile::sync() {
    int result = -1;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

int TemporaryFile::replace(const std::filesystem::path& target) {
    if (std::rename(path.c_str(), target.c_str()) != 0) return errno;
    replaced = true;
    return 0;
}

}  // namespace halcyon
