// What the fuzz targets share: a check that stops the run with a message,
// a private scratch folder, and JSON comparisons for edited documents.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/json_document.h"

namespace halcyon::fuzz {

// A property that failed: libFuzzer saves the input when the program aborts.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, emptied before each input and removed when
// the fuzzer exits normally. In memory where the system has /dev/shm: the
// safe writer syncs every file, which on a disk would cost more than the
// rest of a run together.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, error)) base = std::filesystem::temp_directory_path(error);
        std::string pattern = (base / "halcyon-fuzz-XXXXXX").string();
        if (error || mkdtemp(pattern.data()) == nullptr) {
            std::perror("halcyon fuzz: no scratch folder");
            std::abort();
        }
        root = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root; }

    // Removes everything inside, keeping the folder itself.
    void clear() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }

private:
    std::filesystem::path root;
};

inline bool writeTestFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline std::string readTestFile(const std::filesystem::path& path) {
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return bytes;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// Every key of the object before is still in the object after: an edit may
// change the values it owns, never drop what the player had.
inline bool keepsEveryKey(const JsonDocument& before, const JsonDocument& after) {
    if (!before.is_object()) return true;
    if (!after.is_object()) return false;
    for (const auto& [key, value] : before.items()) {
        if (!after.contains(key)) return false;
    }
    return true;
}

}  // namespace halcyon::fuzz
