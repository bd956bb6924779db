// SHA-256 on the ARMv8 SHA-2 instructions (sha256h, sha256h2, sha256su0,
// sha256su1). Compiled for that target in this function only; Sha256 calls
// in here only after armExtensionsPresent said yes.
#include "files/sha256_engines.h"

#if defined(__aarch64__)

#include <arm_neon.h>

#if defined(__clang__)
#define HALCYON_SHA2_TARGET __attribute__((target("sha2")))
#else
#define HALCYON_SHA2_TARGET __attribute__((target("+sha2")))
#endif

namespace halcyon::sha256_engines {

HALCYON_SHA2_TARGET void compressArm(std::uint32_t* state, const unsigned char* blocks, std::size_t count) {
    uint32x4_t abcd = vld1q_u32(state);
    uint32x4_t efgh = vld1q_u32(state + 4);
    for (; count > 0; --count, blocks += 64) {
        const uint32x4_t savedAbcd = abcd;
        const uint32x4_t savedEfgh = efgh;
        // words[i % 4] holds w[4i .. 4i+3] while rounds 4i .. 4i+3 run.
        uint32x4_t words[4];
        for (int i = 0; i < 4; ++i) words[i] = vreinterpretq_u32_u8(vrev32q_u8(vld1q_u8(blocks + 16 * i)));
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) {
            const uint32x4_t sum = vaddq_u32(words[i % 4], vld1q_u32(kRoundConstants + 4 * i));
            if (i < 12) words[i % 4] = vsha256su0q_u32(words[i % 4], words[(i + 1) % 4]);
            const uint32x4_t before = abcd;
            abcd = vsha256hq_u32(abcd, efgh, sum);
            efgh = vsha256h2q_u32(efgh, before, sum);
            if (i < 12) words[i % 4] = vsha256su1q_u32(words[i % 4], words[(i + 2) % 4], words[(i + 3) % 4]);
        }
        abcd = vaddq_u32(abcd, savedAbcd);
        efgh = vaddq_u32(efgh, savedEfgh);
    }
    vst1q_u32(state, abcd);
    vst1q_u32(state + 4, efgh);
}

}  // namespace halcyon::sha256_engines

#endif
