/*
 * Builds a ZIP archive in one in-memory string. add appends each entry's local header, name and
 * bytes at once and remembers its CRC, size and header offset; finish appends a central directory
 * record per remembered entry, in the order added, then the end record, and hands the string over.
 * Numbers go out little-endian, sizes and offsets cut to 32 bits, name lengths and the entry count
 * to 16.
 */
#include "files/zip_writer.h"

#include <array>

namespace halcyon {
namespace {

// Holds, for each byte value, the result of eight rounds of the bit-by-bit reflected CRC, so crc32
// handles a byte with one lookup instead of eight shifts.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// Fixed header values: stored, UTF-8 names, 1980-01-01 00:00.
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kTime = 0;
constexpr std::uint16_t kDate = 0x0021;

// Low byte first: 0x0800 goes out as 0x00, then 0x08.
void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xff);
}

}  // namespace

std::uint32_t crc32(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Starts from all ones and inverts at the end; with size 0 the loop does not run and the
    // result is 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void ZipWriter::add(std::string name, const void* bytes, std::size_t size) {
    ZipEntry entry;
    entry.crc32 = size > 0 ? crc32(bytes, size) : 0;
    entry.size = static_cast<std::uint32_t>(size);
    // Taken before the header goes in, so it points at this entry's header signature, as the
    // central directory needs.
    entry.offset = static_cast<std::uint32_t>(data.size());
    entry.name = std::move(name);

    data.reserve(data.size() + 30 + entry.name.size() + size);
    put32(data, 0x04034B50);
    put16(data, kVersion);
    put16(data, kUtf8Flag);
    put16(data, kStored);
    put16(data, kTime);
    put16(data, kDate);
    put32(data, entry.crc32);
    put32(data, entry.size);
    put32(data, entry.size);
    put16(data, static_cast<std::uint16_t>(entry.name.size()));
    put16(data, 0);
    data += entry.name;
    // Skipped when empty, so bytes may be null when size is 0.
    if (size > 0) data.append(static_cast<const char*>(bytes), size);
    entries.push_back(std::move(entry));
}

std::string ZipWriter::finish() {
    const auto directoryOffset = static_cast<std::uint32_t>(data.size());
    for (const ZipEntry& entry : entries) {
        put32(data, 0x02014B50);
        put16(data, kVersion);
        put16(data, kVersion);
        put16(data, kUtf8Flag);
        put16(data, kStored);
        put16(data, kTime);
        put16(data, kDate);
        put32(data, entry.crc32);
        put32(data, entry.size);
        put32(data, entry.size);
        put16(data, static_cast<std::uint16_t>(entry.name.size()));
        put16(data, 0);  // extra field
        put16(data, 0);  // comment
        put16(data, 0);  // disk number
        put16(data, 0);  // internal attributes
        put32(data, 0);  // external attributes
        put32(data, entry.offset);
        data += entry.name;
    }
    const auto directorySize = static_cast<std::uint32_t>(data.size() - directoryOffset);
    const auto count = static_cast<std::uint16_t>(entries.size());

    put32(data, 0x06054B50);
    put16(data, 0);
    put16(data, 0);
    // Entries on this disk and in all: the same count, as there is one disk.
    put16(data, count);
    put16(data, count);
    put32(data, directorySize);
    put32(data, directoryOffset);
    put16(data, 0);
    entries.clear();
    return std::move(data);
}

}  // namespace halcyon
