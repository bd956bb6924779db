// SHA-256 on the x86 SHA extensions (sha256rnds2, sha256msg1, sha256msg2).
// Compiled for that target function by function, so the rest of the program
// still runs on processors without them; Sha256 calls in here only after
// x86ExtensionsPresent said yes.
#include "files/sha256_engines.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace halcyon::sha256_engines {

bool x86ExtensionsPresent() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
}

__attribute__((target("sha,sse4.1"))) void compressX86(std::uint32_t* state, const unsigned char* blocks,
                                                        std::size_t count) {
    const __m128i bigEndian = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    const auto* constants = reinterpret_cast<const __m128i*>(kRoundConstants);

    // The instructions hold the state as ABEF and CDGH, A in the highest lane.
    const __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    const __m128i cdab = _mm_shuffle_epi32(abcd, 0xB1);
    __m128i abef = _mm_alignr_epi8(cdab, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i savedAbef = abef;
        const __m128i savedCdgh = cdgh;
        // Four words of the message schedule each, reused round-robin:
        // words[i % 4] holds w[4i .. 4i+3] while rounds 4i .. 4i+3 run.
        __m128i words[4];
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) {
            if (i < 4) {
                words[i] = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), bigEndian);
            }
            __m128i sum = _mm_add_epi32(words[i % 4], _mm_load_si128(constants + i));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            if (i >= 3 && i < 15) {
                // Finish w[4(i+1) ..]: add w[t-7], then the sigma1 terms.
                __m128i& next = words[(i + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(words[i % 4], words[(i + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, words[i % 4]);
            }
            sum = _mm_shuffle_epi32(sum, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, sum);
            if (i >= 1 && i < 13) {
                // Start w[4(i+3) ..] from w[t-16] and the sigma0 terms.
                words[(i + 3) % 4] = _mm_sha256msg1_epu32(words[(i + 3) % 4], words[i % 4]);
            }
        }
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

}  // namespace halcyon::sha256_engines

#endif
