// A minimal in-memory ZIP writer: stored entries, fixed 1980-01-01 times,
// UTF-8 names, no ZIP64.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace halcyon {

std::uint32_t crc32(const void* data, std::size_t size);

struct ZipEntry {
    std::string name;
    std::uint32_t crc32 = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

class ZipWriter {
public:
    void add(std::string name, const void* data, std::size_t size);
    // Appends the central directory and the end record; the writer is spent.
    std::string finish();

private:
    std::string data;
    std::vector<ZipEntry> entries;
};

}  // namespace halcyon
