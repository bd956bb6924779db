// Whether the official Minecraft Launcher runs as a process of this user.
// /proc/PID/comm is cut to 15 bytes ("minecraft-launc"), so the program's
// name is taken from its first argument or from its executable instead.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "install/destinations/launcher_probe.h"

namespace halcyon {
namespace {

// Compared exactly with the last path component of the first argument or of the executable, so a
// name with a suffix or a different spelling never matches.
constexpr std::string_view kLauncherProgram = "minecraft-launcher";

// With no slash the whole text is returned, so both a bare "minecraft-launcher" argument and
// "/usr/bin/minecraft-launcher" match; a path ending in a slash gives an empty name.
std::string_view lastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only all-digit entries in /proc are process folders; the empty name is rejected because the loop
// alone would accept it.
bool isNumber(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') return false;
    }
    return true;
}

// The first NUL-terminated argument of the process.
std::string firstArgument(int processFolder) {
    // A single read of at most 4096 bytes: a longer first argument comes back cut and cannot
    // match. Empty when the file can't be opened or holds nothing.
    const int fd = openat(processFolder, "cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[4096];
    const ssize_t length = read(fd, buffer, sizeof buffer);
    close(fd);
    if (length <= 0) return {};
    const std::string_view text(buffer, static_cast<std::size_t>(length));
    return std::string(text.substr(0, text.find('\0')));
}

std::string executable(int processFolder) {
    char buffer[4096];
    const ssize_t length = readlinkat(processFolder, "exe", buffer, sizeof buffer);
    // readlinkat adds no NUL, and a result that fills the whole buffer may be truncated, so that
    // case counts as unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

bool isMinecraftLauncherRunning() {
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return false;
    const uid_t user = getuid();
    bool running = false;
    // Stops at the first match; every path that leaves the loop reaches closedir.
    while (!running) {
        const dirent* entry = readdir(processes);
        if (entry == nullptr) break;
        if (!isNumber(entry->d_name)) continue;
        // Both cmdline and exe are then read relative to this one folder descriptor rather than
        // through rebuilt paths.
        const int folder = openat(dirfd(processes), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) continue;
        struct stat info{};
        // The folder's owner stands for the process's user; a failed fstat or another owner skips
        // the process.
        if (fstat(folder, &info) == 0 && info.st_uid == user) {
            running = lastComponent(firstArgument(folder)) == kLauncherProgram ||
                      lastComponent(executable(folder)) == kLauncherProgram;
        }
        close(folder);
    }
    closedir(processes);
    return running;
}

}  // namespace halcyon
