#include "files/safe_file.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "files/temporary_file.h"

namespace halcyon {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

// The file a path names once links at its end are followed: a linked file is
// written through its link, so the link stays. Nothing when the links loop.
std::optional<fs::path> followLinks(fs::path path) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

}  // namespace

bool writeFileSafely(const fs::path& path, const void* data, std::size_t size, std::string& message,
                     const fs::path& accessFrom) {
    const std::string writeFailed =
        "couldn't write " + pathToDisplay(path) + " (is the disk full or the folder read-only?)";
    const std::optional<fs::path> target = followLinks(path);
    if (!target) {
        message = writeFailed;
        return false;
    }
    const fs::path parent = target->parent_path();
    if (!parent.empty()) {
        std::error_code error;
        fs::create_directories(parent, error);
        if (error) {
            message = "couldn't create the folder " + pathToDisplay(parent) + " (" + error.message() + ")";
            return false;
        }
    }

    fs::path temporaryPath = *target;
    temporaryPath += kTemporarySuffix;
    TemporaryFile temporary;
    // Without the sync a crash soon after the rename could leave an empty target.
    if (!temporary.create(temporaryPath, accessFrom.empty() ? *target : accessFrom) ||
        !temporary.write(data, size) || !temporary.sync()) {
        message = writeFailed;
        return false;
    }
    if (const int code = temporary.replace(*target); code != 0) {
        message = "couldn't replace " + pathToDisplay(path) + " (" + std::system_category().message(code) +
                  "; is it open in another program?)";
        return false;
    }
    return true;
}

bool readWholeFile(const fs::path& path, std::string& out, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    std::string content;
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    // One allocation for the usual file; an absurd size is left to fail as it is read.
    if (!sizeError && size <= (std::uintmax_t{1} << 30)) content.reserve(static_cast<std::size_t>(size));
    if (in) {
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            content.append(buffer, static_cast<std::size_t>(in.gcount()));
        }
    }
    // A folder opens on Linux and only fails when read; it is just as unreadable.
    if (!in.is_open() || in.bad()) {
        message = "couldn't open " + pathToDisplay(path);
        return false;
    }
    out = std::move(content);
    return true;
}

}  // namespace halcyon
