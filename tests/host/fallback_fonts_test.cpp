// Which home folders call for the Chinese, Japanese and Korean fonts, and
// which system fonts fontconfig gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/fallback_fonts.h"
#include "support/test_support.h"

namespace halcyon {
namespace {

// Each case pairs a path with whether pathNeedsCjkFonts must ask for the extra fonts. The label
// names the generated test.
struct CjkCase {
    std::string label;
    std::string path;
    bool needs;
};

void PrintTo(const CjkCase& c, std::ostream* out) { *out << c.label; }

class CjkFonts : public testing::TestWithParam<CjkCase> {};

// Taken together, the cases put the cut-off between "last of general punctuation" (false) and the
// value after it (true). Four-byte sequences count as needing the fonts, while lone continuation
// bytes and the cut sequence do not.
TEST_P(CjkFonts, DecodesThePath) { EXPECT_EQ(pathNeedsCjkFonts(GetParam().path), GetParam().needs); }

INSTANTIATE_TEST_SUITE_P(
    Paths, CjkFonts,
    testing::Values(CjkCase{"ascii", "/home/player", false}, CjkCase{"empty", "", false},
                    CjkCase{"two-byte letters", "/home/G\xC3\xA4ste", false},
                    CjkCase{"cyrillic", "/home/\xD0\x98\xD0\xB3\xD1\x80\xD0\xBE\xD0\xBA", false},
                    CjkCase{"em dash and curly quote", "/home/a\xE2\x80\x94\xE2\x80\x9C" "b", false},
                    CjkCase{"last of general punctuation", "/home/\xE2\x81\xAF", false},
                    CjkCase{"just past general punctuation", "/home/\xE2\x81\xB0", true},
                    CjkCase{"first three-byte value", "/home/\xE0\xA0\x80", true},
                    CjkCase{"chinese", "/home/\xE7\x94\xA8\xE6\x88\xB7", true},
                    CjkCase{"japanese", "/home/\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4", true},
                    CjkCase{"korean", "/home/\xED\x94\x8C\xEB\xA0\x88", true},
                    CjkCase{"four-byte emoji", "/home/\xF0\x9F\x98\x80", true},
                    // A sequence cut by the end of the text decodes what is there: 0xE4 0xB8 -> 0x138.
                    CjkCase{"cut three-byte sequence", "/home/\xE4\xB8", false},
                    CjkCase{"lone continuation bytes", "/home/\x80\xBF", false}));

// fontconfig pointed at a folder of our own: exactly the fonts in it count.
class FontconfigFolder : public testing::Test {
protected:
    // The config names the fonts folder and a cache folder of the test's own, so fontconfig sees
    // no system fonts.
    void SetUp() override {
        std::filesystem::create_directories(dir / "fonts");
        test::writeFile(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (dir / "fonts").string() +
                                                "</dir><cachedir>" + (dir / "cache").string() +
                                                "</cachedir></fontconfig>\n");
    }
    test::TempDir dir;
    // Declared after dir, so the variable points into the folder while the folder exists. It is
    // restored before dir is removed, because members are destroyed in reverse order.
    test::ScopedEnv config{"FONTCONFIG_FILE", (dir / "fonts.conf").c_str()};
};

TEST_F(FontconfigFolder, OffersOnlyAFontThatCoversTheScripts) {
    // An empty folder offers no fallback at all.
    EXPECT_TRUE(fallbackFontFiles(false).empty());
    const std::filesystem::path font = dir / "fonts" / "sans.ttf";
    // The test depends on the system copy of Noto Sans being installed at this path.
    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", font);
    const std::vector<FallbackFont> latin = fallbackFontFiles(false);
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_EQ(latin[0].path, font.string());
    // The index is the face within the file, 0 for a single-face TrueType file.
    EXPECT_EQ(latin[0].index, 0);
    // Noto Sans has no Chinese, Japanese or Korean letters, so nothing more is offered.
    const std::vector<FallbackFont> withCjk = fallbackFontFiles(true);
    ASSERT_EQ(withCjk.size(), 1u);
    EXPECT_EQ(withCjk[0].path, font.string());
}

TEST_F(FontconfigFolder, LoadsEachOfferedFileOnce) {
    const std::filesystem::path font = dir / "fonts" / "sans.ttf";
    std::filesystem::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", font);
    const std::vector<LoadedFallbackFont> loaded = loadFallbackFonts(true);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].face.path, font.string());
    // With only one file offered, loading yields exactly one entry, and its bytes must equal the
    // file's contents.
    EXPECT_TRUE(loaded[0].bytes == test::readFile(font)) << "the bytes differ from the file's";
}

// This uses the machine's own fontconfig setup, and it passes trivially when no fallback is
// offered.
TEST(Fontconfig, SystemFallbacksAreExistingRegularFiles) {
    for (const FallbackFont& font : fallbackFontFiles(true)) {
        EXPECT_TRUE(std::filesystem::is_regular_file(font.path)) << font.path;
        // The index must never be negative.
        EXPECT_GE(font.index, 0);
    }
}

}  // namespace
}  // namespace halcyon
