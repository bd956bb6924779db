/*
 * Opens the file for writing, flushes it with fsync and closes it, retrying open and fsync
 * whenever a signal interrupts them (EINTR).
 */
#include "install/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace halcyon {

bool syncFileToDisk(const std::filesystem::path& path) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int result = -1;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const bool closed = ::close(fd) == 0;
    return result == 0 && closed;
}

}  // namespace halcyon
