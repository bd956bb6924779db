// The temporary file the safe writer fills before it replaces its target.
#pragma once

#include <cstddef>
#include <filesystem>

namespace halcyon {

class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile();  // removes the file unless it replaced its target
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates path anew, never through a link: a leftover file or link of that
    // name is removed first, a folder is not. The new file takes the
    // permission bits (and, where allowed, the owner) of accessFrom when that
    // is an existing file, else the system's defaults. While another writer
    // holds the name, this waits for it to finish.
    bool create(const std::filesystem::path& path, const std::filesystem::path& accessFrom);
    bool write(const void* data, std::size_t size);
    bool sync();  // false when the system could not confirm the content reached the disk
    // Renames the file over target in one step; 0, or the system error code.
    int replace(const std::filesystem::path& target);

private:
    std::filesystem::path path;
    int handle = -1;
    bool replaced = false;
};

}  // namespace halcyon
