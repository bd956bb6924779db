// Streaming SHA-256 (FIPS 180-4).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace halcyon {

// The code that runs the compression function. Every engine gives the same
// digest; the processor's own SHA instructions are several times faster.
enum class Sha256Engine { Portable, X86Extensions, ArmExtensions };

class Sha256 {
public:
    Sha256();  // defaultSha256Engine(): the fastest this processor offers
    explicit Sha256(Sha256Engine engine);  // falls back to Portable where the engine is unavailable
    void update(const void* data, std::size_t size);
    // Finishes the hash: 64 lower-case hex digits. Not to be fed afterwards.
    std::string hexDigest();

    // Whether this build and this processor can run the engine.
    static bool available(Sha256Engine engine);

    using CompressBlocks = void (*)(std::uint32_t* state, const unsigned char* blocks, std::size_t count);

private:
    std::array<std::uint32_t, 8> state;
    std::array<unsigned char, 64> block{};
    std::uint64_t blockLength = 0;
    std::uint64_t totalLength = 0;
    CompressBlocks compress;
};

// The engine a default Sha256 uses, given what the processor offers:
// forcePortable (the environment's HALCYON_SHA256_PORTABLE, or the build
// option of that name) keeps the portable code running where CI tests it.
Sha256Engine chooseSha256Engine(bool forcePortable, bool x86Extensions, bool armExtensions);

// What chooseSha256Engine said for this process, asked once.
Sha256Engine defaultSha256Engine();

}  // namespace halcyon
