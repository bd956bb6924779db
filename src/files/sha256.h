// Streaming SHA-256 (FIPS 180-4).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace halcyon {

class Sha256 {
public:
    Sha256();
    void update(const void* data, std::size_t size);
    // Finishes the hash: 64 lower-case hex digits. Not to be fed afterwards.
    std::string hexDigest();

private:
    void compress(const unsigned char* block);

    std::array<std::uint32_t, 8> state;
    std::array<unsigned char, 64> block{};
    std::uint64_t blockLength = 0;
    std::uint64_t totalLength = 0;
};

}  // namespace halcyon
