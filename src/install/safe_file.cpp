#include "install/safe_file.h"

#include <fstream>
#include <system_error>

#include "install/file_sync.h"

namespace halcyon {
namespace fs = std::filesystem;

namespace {

// Best effort; a directory that happens to carry the temporary name is not ours to remove.
void removeTemporary(const fs::path& temporary) {
    std::error_code error;
    if (fs::symlink_status(temporary, error).type() == fs::file_type::directory) return;
    fs::remove(temporary, error);
}

}  // namespace

fs::path pathFromUtf8(std::string_view text) {
    // Linux file names are bytes; UTF-8 text passes through unchanged.
    return fs::path(std::string(text));
}

std::string pathToDisplay(const fs::path& path) { return path.native(); }

bool writeFileSafely(const fs::path& path, const void* data, std::size_t size, std::string& message) {
    const fs::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code error;
        fs::create_directories(parent, error);
        if (error) {
            message = "couldn't create the folder " + pathToDisplay(parent) + " (" + error.message() + ")";
            return false;
        }
    }

    fs::path temporary = path;
    temporary += kTemporarySuffix;
    const std::string writeFailed =
        "couldn't write " + pathToDisplay(path) + " (is the disk full or the folder read-only?)";

    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out && size > 0) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    if (!out) {
        out.close();
        removeTemporary(temporary);
        message = writeFailed;
        return false;
    }
    out.close();
    // Without the sync a crash soon after the rename could leave an empty target.
    if (out.fail() || !syncFileToDisk(temporary)) {
        removeTemporary(temporary);
        message = writeFailed;
        return false;
    }

    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        message = "couldn't replace " + pathToDisplay(path) + " (" + error.message() +
                  "; is it open in another program?)";
        removeTemporary(temporary);
        return false;
    }
    return true;
}

bool readWholeFile(const fs::path& path, std::string& out, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    std::string content;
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
