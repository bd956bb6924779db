/*
 * SHA-256 hashing with a block compressor picked at run time. Each Sha256 holds a pointer to one
 * of three compressors: x86 extensions, ARM extensions or the portable code here. The default is
 * chosen once per process and falls back to portable code when the environment forces it or the
 * processor lacks the extensions. update buffers input into 64-byte blocks and passes whole blocks
 * to the compressor. hexDigest pads the tail, compresses it and prints the eight state words,
 * changing the state, so it ends the hash.
 */
#include "files/sha256.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files/sha256_engines.h"

namespace halcyon {
namespace {

using sha256_engines::kRoundConstants;

constexpr std::array<std::uint32_t, 8> kInitialState = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

constexpr std::uint32_t rotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

bool x86Extensions() {
#if defined(__x86_64__) || defined(__i386__)
    return sha256_engines::x86ExtensionsPresent();
#else
    return false;
#endif
}

bool armExtensions() {
#if defined(__aarch64__) && defined(__linux__)
    return sha256_engines::armExtensionsPresent();
#else
    return false;
#endif
}

bool portableForced() {
#if defined(HALCYON_SHA256_PORTABLE_ONLY)
    return true;
#else
    const char* value = std::getenv("HALCYON_SHA256_PORTABLE");
    // Any non-empty value other than "0" forces the portable engine: "1" and "no" both force it,
    // while "" and "0" do not.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
#endif
}

// An engine that the build or the processor cannot run falls back to the portable compressor
// instead of failing, so this always returns a usable function.
Sha256::CompressBlocks compressorFor(Sha256Engine engine) {
    switch (engine) {
    case Sha256Engine::X86Extensions:
#if defined(__x86_64__) || defined(__i386__)
        if (x86Extensions()) return sha256_engines::compressX86;
#endif
        break;
    case Sha256Engine::ArmExtensions:
#if defined(__aarch64__)
        if (armExtensions()) return sha256_engines::compressArm;
#endif
        break;
    case Sha256Engine::Portable:
        break;
    }
    return sha256_engines::compressPortable;
}

Sha256::CompressBlocks defaultCompressor() {
    // Static, so the environment and the processor are consulted only when the first default-built
    // hasher is made.
    static const Sha256::CompressBlocks chosen = compressorFor(defaultSha256Engine());
    return chosen;
}

}  // namespace

Sha256Engine chooseSha256Engine(bool forcePortable, bool x86, bool arm) {
    // Order of preference: a demand for portable code wins, then x86, then ARM.
    if (forcePortable) return Sha256Engine::Portable;
    if (x86) return Sha256Engine::X86Extensions;
    if (arm) return Sha256Engine::ArmExtensions;
    return Sha256Engine::Portable;
}

Sha256Engine defaultSha256Engine() {
    // Decided once: the processor does not change under a running program.
    static const Sha256Engine engine = chooseSha256Engine(portableForced(), x86Extensions(), armExtensions());
    return engine;
}

bool Sha256::available(Sha256Engine engine) {
    switch (engine) {
    case Sha256Engine::Portable:
        return true;
    case Sha256Engine::X86Extensions:
        return x86Extensions();
    case Sha256Engine::ArmExtensions:
        return armExtensions();
    }
    return false;
}

Sha256::Sha256() : state(kInitialState), compress(defaultCompressor()) {}

Sha256::Sha256(Sha256Engine engine) : state(kInitialState), compress(compressorFor(engine)) {}

namespace sha256_engines {

void compressPortable(std::uint32_t* state, const unsigned char* bytes, std::size_t count) {
    // count is in 64-byte blocks, and bytes must hold count * 64 bytes.
    for (; count > 0; --count, bytes += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t) {
            // Words are read big-endian, so bytes 01 02 03 04 give 0x01020304 whatever the host
            // byte order.
            w[t] = (std::uint32_t(bytes[4 * t]) << 24) | (std::uint32_t(bytes[4 * t + 1]) << 16) |
                   (std::uint32_t(bytes[4 * t + 2]) << 8) | std::uint32_t(bytes[4 * t + 3]);
        }
        // Expands the 16 input words into the 64 words the rounds consume.
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 = rotateRight(w[t - 15], 7) ^ rotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = rotateRight(w[t - 2], 17) ^ rotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }

        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t sum1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
            const std::uint32_t choose = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + sum1 + choose + kRoundConstants[t] + w[t];
            const std::uint32_t sum0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
            const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = sum0 + majority;
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added into the state, and the next block starts from that state.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

}  // namespace sha256_engines

void Sha256::update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size == 0) return;  // data may then be null
    totalLength += size;
    // Top up a partly filled block first, then hash whole blocks straight from the input.
    if (blockLength > 0) {
        // Example: with 10 bytes buffered and 100 arriving, 54 bytes complete the block, which is
        // compressed. The remaining 46 are too few for a whole block and are buffered.
        const std::size_t take = std::min<std::size_t>(size, 64 - blockLength);
        std::memcpy(block.data() + blockLength, bytes, take);
        blockLength += take;
        bytes += take;
        size -= take;
        if (blockLength < 64) return;
        compress(state.data(), block.data(), 1);
        blockLength = 0;
    }
    if (const std::size_t whole = size / 64; whole > 0) {
        compress(state.data(), bytes, whole);
        bytes += whole * 64;
        size -= whole * 64;
    }
    if (size > 0) {
        std::memcpy(block.data(), bytes, size);
        blockLength = size;
    }
}

std::string Sha256::hexDigest() {
    // Taken before the 0x80 marker is appended, and counted in bits as the final eight bytes
    // require.
    const std::uint64_t bitLength = totalLength * 8;
    // update leaves blockLength below 64, so there is always room for the marker.
    block[blockLength++] = 0x80;
    // Past 56 bytes there is no room left for the 8-byte length. The block is zero-filled and
    // compressed, and the length goes into a fresh block. So 55 buffered bytes need one
    // compression, and 56 or more need two.
    if (blockLength > 56) {
        std::memset(block.data() + blockLength, 0, 64 - blockLength);
        compress(state.data(), block.data(), 1);
        blockLength = 0;
    }
    std::memset(block.data() + blockLength, 0, 56 - blockLength);
    // The bit length is written big-endian into bytes 56 to 63.
    for (int i = 0; i < 8; ++i) block[56 + i] = static_cast<unsigned char>(bitLength >> (56 - 8 * i));
    compress(state.data(), block.data(), 1);
    blockLength = 0;

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    // Each state word becomes eight hex digits, top nibble first, for 64 characters in all.
    for (std::uint32_t word : state) {
        for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(word >> shift) & 0xf];
    }
    return hex;
}

}  // namespace halcyon
