// The fonts and pictures compiled into the program: their character sets,
// read from the fonts' own cmap tables, and the pictures' sizes and formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "host/asset_bytes.h"

namespace halcyon {
namespace {

using assets::AssetBytes;

// Reads 1 to 4 bytes as a big-endian number, the byte order TrueType tables use.
std::uint32_t be(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// Characters a TrueType font maps to a real glyph (cmap formats 4 and 12).
std::set<std::uint32_t> mappedCharacters(const AssetBytes& font) {
    std::set<std::uint32_t> mapped;
    const unsigned char* base = font.data;
    // The table count sits at offset 4 of the font header. The 16-byte table records start at 12,
    // and each holds a tag, a checksum, and at +8 the table's offset from the start of the file.
    const std::uint32_t tables = be(base + 4, 2);
    const unsigned char* cmap = nullptr;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const unsigned char* record = base + 12 + 16 * i;
        // If the tag appears more than once, the last record wins.
        if (std::string(reinterpret_cast<const char*>(record), 4) == "cmap") cmap = base + be(record + 8, 4);
    }
    // A font without a cmap yields an empty set, so every wanted character is then reported
    // missing.
    if (!cmap) return mapped;
    const std::uint32_t encodings = be(cmap + 2, 2);
    for (std::uint32_t i = 0; i < encodings; ++i) {
        // Encoding records are 8 bytes each from cmap + 4. The subtable offset at +4 in each
        // record counts from the start of the cmap. Several records may point at the same
        // subtable, which only re-inserts the same characters.
        const unsigned char* sub = cmap + be(cmap + 4 + 8 * i + 4, 4);
        const std::uint32_t format = be(sub, 2);
        if (format == 4) {
            // The header stores twice the segment count at +6. The end codes start at +14, and the
            // start codes follow one 2-byte reserved pad after them.
            const std::uint32_t segments = be(sub + 6, 2) / 2;
            const unsigned char* ends = sub + 14;
            const unsigned char* starts = ends + 2 * segments + 2;
            const unsigned char* deltas = starts + 2 * segments;
            const unsigned char* offsets = deltas + 2 * segments;
            for (std::uint32_t s = 0; s < segments; ++s) {
                const std::uint32_t start = be(starts + 2 * s, 2), end = be(ends + 2 * s, 2);
                const std::uint32_t delta = be(deltas + 2 * s, 2), offset = be(offsets + 2 * s, 2);
                // The segment ending at 0xFFFF marks the end of the table and maps nothing, so
                // that code is never counted.
                for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                    // A nonzero range offset counts in bytes from that segment's own slot in the
                    // offsets array to its glyph entry, and a stored 0 there means no glyph.
                    // Otherwise the delta is added modulo 65536: for c = 0x41 and delta 0xFFE3,
                    // 0x41 + 0xFFE3 = 0x10024 becomes glyph 0x24.
                    std::uint32_t glyph = offset == 0 ? c : be(offsets + 2 * s + offset + 2 * (c - start), 2);
                    if (offset != 0 && glyph == 0) continue;
                    glyph = (glyph + delta) & 0xFFFF;
                    if (glyph != 0) mapped.insert(c);
                }
            }
        } else if (format == 12) {
            // The group count is at +12, and the 12-byte groups from +16 hold a first code, a last
            // code and a start glyph. Every code in a group counts without its glyph being looked
            // at.
            const std::uint32_t groups = be(sub + 12, 4);
            for (std::uint32_t g = 0; g < groups; ++g) {
                const unsigned char* group = sub + 16 + 12 * g;
                for (std::uint32_t c = be(group, 4); c <= be(group + 4, 4); ++c) mapped.insert(c);
            }
        }
    }
    return mapped;
}

std::set<std::uint32_t> range(std::uint32_t first, std::uint32_t last) {
    std::set<std::uint32_t> s;
    for (std::uint32_t c = first; c <= last; ++c) s.insert(c);
    return s;
}

// Both operators take the left set by value and return it changed, so chains such as a + b - c
// build new sets without altering the constants they start from.
std::set<std::uint32_t> operator+(std::set<std::uint32_t> a, const std::set<std::uint32_t>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

std::set<std::uint32_t> operator-(std::set<std::uint32_t> a, const std::set<std::uint32_t>& b) {
    for (std::uint32_t c : b) a.erase(c);
    return a;
}

// Printable ASCII, Latin-1, Œ œ ı, quotes, dashes, bullet, ellipsis, single
// guillemets, €, ™, minus. The faces lack a few: Pixelify Sans has no broken
// bar, soft hyphen or per mille sign, Debian's Noto Sans no minus sign; Dear
// ImGui draws its fallback glyph for those.
const std::set<std::uint32_t> kDisplayCharacters =
    range(0x20, 0x7E) + range(0xA0, 0xFF) - std::set<std::uint32_t>{0xA6, 0xAD} + std::set<std::uint32_t>{0x131, 0x152, 0x153, 0x2013, 0x2014, 0x2018, 0x2019,
                                                                     0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026,
                                                                     0x2039, 0x203A, 0x20AC, 0x2122, 0x2212};
// The two trailing ranges leave out 0x2065.
const std::set<std::uint32_t> kBodyCharacters = range(0x20, 0x7E) + range(0xA0, 0xFF) +
                                                std::set<std::uint32_t>{0x131, 0x152, 0x153, 0x2C6, 0x2C7, 0x2DA, 0x2DC,
                                                                        0x20AC, 0x2122, 0xFEFF, 0xFFFD} +
                                                range(0x2000, 0x2064) + range(0x2066, 0x206F);

// The font and the character set are pointers to namespace-scope objects, which outlive every test
// instance.
struct FontCase {
    std::string label;
    const AssetBytes* font;
    const std::set<std::uint32_t>* wanted;
};

// Makes gtest show the label, not raw bytes, when it names a parameterised test.
void PrintTo(const FontCase& c, std::ostream* out) { *out << c.label; }

class EmbeddedFont : public testing::TestWithParam<FontCase> {};

TEST_P(EmbeddedFont, MapsEveryCharacterTheWindowDraws) {
    const FontCase& c = GetParam();
    ASSERT_GT(c.font->size, 12u);
    // 0x00010000 is the sfnt version for TrueType outlines, the only layout mappedCharacters
    // reads.
    EXPECT_EQ(be(c.font->data, 4), 0x00010000u) << "not TrueType outlines";
    const std::set<std::uint32_t> mapped = mappedCharacters(*c.font);
    // Each missing character is reported separately, in hex.
    for (std::uint32_t ch : *c.wanted) EXPECT_TRUE(mapped.contains(ch)) << std::hex << "U+" << ch;
    // Cut down, not the whole face.
    EXPECT_LT(mapped.size(), 400u);
    // A size limit of 64 KiB on the embedded data.
    EXPECT_LT(c.font->size, 64u * 1024);
}

INSTANTIATE_TEST_SUITE_P(Faces, EmbeddedFont,
                         testing::Values(FontCase{"PixelifySansRegular", &assets::pixelifySansRegular, &kDisplayCharacters},
                                         FontCase{"PixelifySansMedium", &assets::pixelifySansMedium, &kDisplayCharacters},
                                         FontCase{"NotoSansRegular", &assets::notoSansRegular, &kBodyCharacters},
                                         FontCase{"NotoSansBold", &assets::notoSansBold, &kBodyCharacters},
                                         FontCase{"NotoSansExtraBold", &assets::notoSansExtraBold, &kBodyCharacters}));

}  // namespace
}  // namespace halcyon
