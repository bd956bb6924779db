/*
 * Tests the SHA-256 hasher and its engines in four ways: every engine against fixed digests, the
 * fast engines against the portable one on random input, how the engine is chosen, and lengths at
 * the padding edges against the system's sha256sum. digestOf feeds one message whole, byte by
 * byte, or in uneven chunks. Each check therefore also proves that the digest does not depend on
 * how update calls split the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "files/sha256.h"
#include "support/test_support.h"

namespace halcyon {
namespace {

// How a message reaches the hasher: the digest must not depend on it.
enum class Feed { Whole, ByteByByte, OddSplits };

// Lists every engine the tests try. Each one is checked with Sha256::available before use, because
// a processor or build may lack it.
constexpr Sha256Engine kEngines[] = {Sha256Engine::Portable, Sha256Engine::X86Extensions,
                                     Sha256Engine::ArmExtensions};

const char* engineName(Sha256Engine engine) {
    switch (engine) {
    case Sha256Engine::Portable:
        return "Portable";
    case Sha256Engine::X86Extensions:
        return "X86Extensions";
    case Sha256Engine::ArmExtensions:
        return "ArmExtensions";
    }
    return "?";
}

// The hasher is taken by value, so each call works on its own instance with the chosen engine, and
// hexDigest finishes it.
std::string digestOf(const std::string& message, Feed feed, Sha256 hasher = Sha256()) {
    switch (feed) {
        case Feed::Whole:
            hasher.update(message.data(), message.size());
            break;
        case Feed::ByteByByte:
            for (char c : message) hasher.update(&c, 1);
            break;
        case Feed::OddSplits: {
            // Chunks that straddle block edges in every way, with empty updates between.
            static constexpr std::size_t kSizes[] = {1, 63, 2, 65, 3, 127, 5, 64, 7, 128, 13, 0, 61};
            std::size_t at = 0;
            for (std::size_t i = 0; at < message.size(); ++i) {
                // Sizes cycle through kSizes, and the last chunk is cut to what remains. For
                // example, a 100-byte message takes 1, 63 and 2, then the next size, 65, is cut to
                // 34.
                const std::size_t take = std::min(kSizes[i % std::size(kSizes)], message.size() - at);
                hasher.update(message.data() + at, take);
                // An empty update with a null pointer between chunks must change nothing.
                hasher.update(nullptr, 0);
                at += take;
            }
            break;
        }
    }
    return hasher.hexDigest();
}

struct Vector {
    const char* label;
    std::string message;
    const char* digest;
};

// Makes gtest print a vector by its label instead of dumping the bytes of a million-character
// message.
void PrintTo(const Vector& v, std::ostream* out) { *out << v.label; }

// Every engine against the published digests; an engine this processor (or
// this build) cannot run is skipped alone, saying so.
class Sha256Vectors : public testing::TestWithParam<std::tuple<Vector, Sha256Engine>> {};

TEST_P(Sha256Vectors, MatchThePublishedDigestHoweverFed) {
    const auto& [vector, engine] = GetParam();
    if (!Sha256::available(engine)) GTEST_SKIP() << engineName(engine) << " cannot run on this processor or build";
    for (Feed feed : {Feed::Whole, Feed::ByteByByte, Feed::OddSplits}) {
        // The trace shows the feed as a number: 0 for whole, 1 for byte by byte, 2 for odd splits.
        SCOPED_TRACE(static_cast<int>(feed));
        EXPECT_EQ(digestOf(vector.message, feed, Sha256(engine)), vector.digest);
    }
}

// Each of the 14 vectors is paired with each of the 3 engines, giving 42 tests. Lengths 55, 56 and
// 57 sit where the length field and padding just fit one final block or spill into a second one.
INSTANTIATE_TEST_SUITE_P(
    Sha256, Sha256Vectors,
    testing::Combine(testing::Values(
        Vector{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Vector{"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Vector{"two_blocks_448_bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Vector{"896_bits",
               "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrs"
               "tnopqrstu",
               "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        Vector{"byte_bd", "\xbd", "68325720aabd7c82f30f554b313d0570c95accbb7dc4b5aae11204c08ffe732b"},
        Vector{"bytes_c98c8e55", "\xc9\x8c\x8e\x55",
               "7abc22c0ae5af26ce93dbb94433a0e0b2e119d014f8e7f65bd56c61ccccd9504"},
        Vector{"zeros_55", std::string(55, '\0'), "02779466cdec163811d078815c633f21901413081449002f24aa3e80f0b88ef7"},
        Vector{"zeros_56", std::string(56, '\0'), "d4817aa5497628e7c77e6b606107042bbba3130888c5f47a375e6179be789fbb"},
        Vector{"zeros_57", std::string(57, '\0'), "65a16cb7861335d5ace3c60718b5052e44660726da4cd13bb745381b235a1785"},
        Vector{"zeros_64", std::string(64, '\0'), "f5a5fd42d16a20302798ef6ed309979b43003d2320d9f0e8ea9831a92759fb4b"},
        Vector{"zeros_1000", std::string(1000, '\0'),
               "541b3e9daa09b20bf85fa273e5cbd3e80185aa4ec298e765db87742b70138a53"},
        Vector{"A_1000", std::string(1000, 'A'), "c2e686823489ced2017f6059b8b239318b6364f6dcd835d0a519105a1eadd6e4"},
        Vector{"U_1005", std::string(1005, 'U'), "f4d62ddec0f3dd90ea1380fa16a5ff8dc4c54b21740650f24afc4120903552b0"},
        Vector{"a_million", std::string(1000000, 'a'),
               "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
                     testing::ValuesIn(kEngines)),
    [](const testing::TestParamInfo<std::tuple<Vector, Sha256Engine>>& info) {
        // Test names must be identifiers, so labels use underscores and the name joins label and
        // engine, as in abc_Portable.
        return std::string(std::get<0>(info.param).label) + "_" + engineName(std::get<1>(info.param));
    });

// The fast engines against the portable one on random messages of every
// length around the block edges and beyond, cut at random points, so that
// whole blocks reach the engines in runs of every length and alignment.
TEST(Sha256, EveryEngineAgreesWithThePortableOneOnRandomSplits) {
    // A fixed seed makes a failing length and split repeat on every run.
    std::mt19937 random(20240611);
    // Every message is a substring of these 70000 random bytes.
    std::string pool(70000, '\0');
    for (char& c : pool) c = static_cast<char>(random() & 0xff);
    std::vector<std::size_t> lengths;
    // Lengths 0 through 300 cover the edges of the first few blocks. The 40 random lengths up to
    // the pool size add long runs.
    for (std::size_t n = 0; n <= 300; ++n) lengths.push_back(n);
    for (int i = 0; i < 40; ++i) lengths.push_back(random() % pool.size());

    for (Sha256Engine engine : kEngines) {
        if (engine == Sha256Engine::Portable) continue;
        if (!Sha256::available(engine)) {
            std::cout << "[  SKIPPED ] " << engineName(engine) << " cannot run on this processor or build\n";
            continue;
        }
        SCOPED_TRACE(engineName(engine));
        for (std::size_t length : lengths) {
            // Unaligned starts as well, as chunks land anywhere in a buffer.
            const std::string message = pool.substr(random() % 16, length);
            Sha256 portable(Sha256Engine::Portable);
            portable.update(message.data(), message.size());
            const std::string expected = portable.hexDigest();

            Sha256 fast(engine);
            std::size_t at = 0;
            while (at < message.size()) {
                // Chunk sizes from 0 to 299 include empty updates and runs of several whole
                // blocks.
                const std::size_t take = std::min<std::size_t>(random() % 300, message.size() - at);
                fast.update(message.data() + at, take);
                at += take;
            }
            // ASSERT ends the test at the first disagreement and names the length, rather than
            // piling up hundreds of failures.
            ASSERT_EQ(fast.hexDigest(), expected) << "length " << length;
        }
    }
}

TEST(Sha256, TheDefaultEngineIsTheFastestUnlessThePortableOneIsForced) {
    struct Case {
        bool forcePortable, x86, arm;
        Sha256Engine expected;
    };
    for (const Case& c : {
             // The rows show that forcing the portable engine beats either extension, and that
             // with no extension the portable engine is chosen.
             Case{false, false, false, Sha256Engine::Portable},
             Case{false, true, false, Sha256Engine::X86Extensions},
             Case{false, false, true, Sha256Engine::ArmExtensions},
             Case{true, true, false, Sha256Engine::Portable},
             Case{true, false, true, Sha256Engine::Portable},
         }) {
        EXPECT_EQ(chooseSha256Engine(c.forcePortable, c.x86, c.arm), c.expected)
            << c.forcePortable << c.x86 << c.arm;
    }
    // This process: the environment (CI runs these tests once more with
    // HALCYON_SHA256_PORTABLE=1) or the processor decides.
    const char* forced = std::getenv("HALCYON_SHA256_PORTABLE");
    // Only the exact value 1 counts as forcing here.
    if (forced != nullptr && std::string(forced) == "1") {
        EXPECT_EQ(defaultSha256Engine(), Sha256Engine::Portable);
    } else {
        // Without forcing, the default must be able to run here, and must be whichever extension
        // engine is available.
        EXPECT_TRUE(Sha256::available(defaultSha256Engine()));
        for (Sha256Engine engine : {Sha256Engine::X86Extensions, Sha256Engine::ArmExtensions}) {
            if (Sha256::available(engine)) {
                EXPECT_EQ(defaultSha256Engine(), engine);
            }
        }
    }
}

// Lengths around the padding edges (one or two final blocks), checked
// against the system's own sha256sum.
TEST(Sha256, PaddingBoundariesAgreeWithSha256sum) {
    test::TempDir dir;
    // Lengths around 55/56 and 119/120 bytes, where padding spills into one more block, plus the
    // block edges 63 to 65 and 127 to 129.
    for (std::size_t length : {1u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u}) {
        SCOPED_TRACE(length);
        std::string message;
        // The bytes depend on both the index and the length, so messages of different lengths do
        // not share prefixes.
        for (std::size_t i = 0; i < length; ++i) message += static_cast<char>((i * 37 + length) & 0xff);
        const auto file = dir / ("message-" + std::to_string(length));
        test::writeFile(file, message);

        const test::ProcessResult result = test::runProcess({"/usr/bin/sha256sum", test::hostPath(file)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // sha256sum prints the 64 hex digits first, then the file name.
        const std::string expected = result.out.substr(0, 64);
        for (Feed feed : {Feed::Whole, Feed::ByteByByte, Feed::OddSplits}) {
            // No engine is named here, so whichever engine Sha256's default constructor picks is
            // the one tested.
            EXPECT_EQ(digestOf(message, feed), expected);
        }
    }
}

}  // namespace
}  // namespace halcyon
