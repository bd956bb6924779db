/*
 * Tests ZipWriter and its crc32 by checking the bytes of small archives field by field, then
 * writing a multi-megabyte archive to disk and reading it back with unzip, zipinfo and Python's
 * zipfile module. The le16 and le32 helpers read little-endian fields straight out of the finished
 * archive string. archiveOf adds the entries in the given order and returns what finish produces.
 * The ZipReaders fixture builds and writes its archive in SetUp, so each reader test sees the same
 * file at the same path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "files/sha256.h"
#include "files/zip_writer.h"
#include "support/test_support.h"

namespace halcyon {
namespace {

// Each byte goes through uint8_t first so a char with its high bit set is not sign-extended into
// the upper bits. at() throws on a short archive rather than reading past its end.
std::uint32_t le16(const std::string& data, std::size_t at) {
    return std::uint32_t(std::uint8_t(data.at(at))) | std::uint32_t(std::uint8_t(data.at(at + 1))) << 8;
}

// Two 16-bit reads are joined with the low half first, so the bytes 50 4B 03 04 give 0x04034B50.
std::uint32_t le32(const std::string& data, std::size_t at) { return le16(data, at) | le16(data, at + 2) << 16; }

// Entries are added in vector order, which is the order their local headers and central records
// appear in the archive.
std::string archiveOf(const std::vector<std::pair<std::string, std::string>>& files) {
    ZipWriter writer;
    for (const auto& [name, content] : files) writer.add(name, content.data(), content.size());
    return writer.finish();
}

TEST(Zip, Crc32MatchesTheStandardCheckValues) {
    struct Case {
        std::string input;
        std::uint32_t crc;
    };
    // The edge cases pin down the initial value and the final inversion: empty input must give 0,
    // and four 0xFF bytes must give 0xFFFFFFFF.
    const std::vector<Case> cases = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"abc", 0x352441C2},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
        {std::string(1, '\0'), 0xD202EF8D},
        {std::string(4, '\xff'), 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(crc32(c.input.data(), c.input.size()), c.crc);
    }
}

TEST(Zip, EmptyArchiveIsJustTheEndRecord) {
    const std::string archive = ZipWriter().finish();
    // With no entries the archive is only the 22-byte end record: its signature and 18 zero bytes
    // for the disk numbers, record counts, directory size, directory offset and comment length.
    EXPECT_EQ(archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

// One entry "a" holding "abc", every field at its offset.
TEST(Zip, SingleEntryLayout) {
    const std::string archive = archiveOf({{"a", "abc"}});
    // A 30-byte local header, the 1-byte name and 3 data bytes end at 34. The 46-byte central
    // header and the name again add 47, the directory size. The 22-byte end record brings the
    // total to 103.
    ASSERT_EQ(archive.size(), 30u + 1 + 3 + 46 + 1 + 22);

    struct Field {
        const char* label;
        std::size_t offset;
        int width;
        std::uint32_t value;
    };
    // Flags 0x0800 set ZIP bit 11, which marks names as UTF-8. Method 0 means stored, so the
    // compressed size equals the size. The DOS date 0x0021 packs day 1 in bits 0–4, month 1 in
    // bits 5–8 and year offset 0 from 1980 above them, and time 0 is midnight. The end record
    // starts at 34 + 47 = 81.
    const std::vector<Field> fields = {
        // Local header.
        {"local signature", 0, 4, 0x04034B50}, {"local version needed", 4, 2, 20}, {"local flags", 6, 2, 0x0800},
        {"local method", 8, 2, 0}, {"local time", 10, 2, 0}, {"local date", 12, 2, 0x0021},
        {"local crc", 14, 4, 0x352441C2}, {"local compressed", 18, 4, 3}, {"local size", 22, 4, 3},
        {"local name length", 26, 2, 1}, {"local extra length", 28, 2, 0},
        // Central header at 34.
        {"central signature", 34, 4, 0x02014B50}, {"made by", 38, 2, 20}, {"central version needed", 40, 2, 20},
        {"central flags", 42, 2, 0x0800}, {"central method", 44, 2, 0}, {"central time", 46, 2, 0},
        {"central date", 48, 2, 0x0021}, {"central crc", 50, 4, 0x352441C2}, {"central compressed", 54, 4, 3},
        {"central size", 58, 4, 3}, {"central name length", 62, 2, 1}, {"central extra length", 64, 2, 0},
        {"comment length", 66, 2, 0}, {"disk start", 68, 2, 0}, {"internal attributes", 70, 2, 0},
        {"external attributes", 72, 4, 0}, {"local header offset", 76, 4, 0},
        // End record at 81.
        {"end signature", 81, 4, 0x06054B50}, {"disk", 85, 2, 0}, {"directory disk", 87, 2, 0},
        {"records on disk", 89, 2, 1}, {"records", 91, 2, 1}, {"directory size", 93, 4, 47},
        {"directory offset", 97, 4, 34}, {"archive comment length", 101, 2, 0},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.label);
        // The field width picks the reader, and every width other than 2 is read as 32 bits.
        EXPECT_EQ(f.width == 2 ? le16(archive, f.offset) : le32(archive, f.offset), f.value);
    }
    // The name "a" follows the 30-byte local header directly, followed by the data "abc".
    EXPECT_EQ(archive.substr(30, 4), "aabc");
    // The central copy of the name sits right after its 46-byte header: 34 + 46 = 80.
    EXPECT_EQ(archive.substr(80, 1), "a");
}

TEST(Zip, NonAsciiNamesAreStoredAsUtf8Bytes) {
    const std::string name = "overrides/\xc3\xbc" "ber/\xe6\x97\xa5\xe6\x9c\xac.json";
    const std::string archive = archiveOf({{"first", "1"}, {name, "{}"}});
    // The second entry's local header follows the first entry's 30-byte header, its 5-byte name
    // "first" and its 1 data byte, so it starts at 36.
    const std::size_t local = 30 + 5 + 1;
    // This skips the second local entry (header, name and the 2 bytes "{}") and the first central
    // record (46 + 5), landing on the second central record.
    const std::size_t central = local + 30 + name.size() + 2 + 46 + 5;
    EXPECT_EQ(le16(archive, local + 6), 0x0800u);
    EXPECT_EQ(le16(archive, local + 26), name.size());
    EXPECT_EQ(archive.substr(local + 30, name.size()), name);
    EXPECT_EQ(le32(archive, central), 0x02014B50u);
    EXPECT_EQ(le16(archive, central + 8), 0x0800u);
    EXPECT_EQ(le16(archive, central + 28), name.size());
    // The central record's local-header offset must point back at 36, the second entry's local
    // header.
    EXPECT_EQ(le32(archive, central + 42), local);
    EXPECT_EQ(archive.substr(central + 46, name.size()), name);
}

// A pack-like archive read back by three independent readers.
class ZipReaders : public testing::Test {
protected:
    void SetUp() override {
        std::uint32_t seed = 12345;
        // The size is 17 bytes past 5 MiB, well beyond what a 16-bit field could hold. The fixed
        // seed makes the linear congruential bytes the same on every run, and the top byte of each
        // state is used.
        jar.resize(5 * 1024 * 1024 + 17);
        for (char& c : jar) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        // The third entry has empty content and a non-ASCII name, which covers a zero-length
        // stored entry.
        files = {{"manifest.json", "{\n  \"name\": \"HALCYON\"\n}\n"},
                 {"overrides/mods/halcyon-1.0.3.jar", jar},
                 {"overrides/\xc3\xbc" "ber.txt", ""}};
        const std::string archive = archiveOf(files);
        std::string message;
        // On failure the writer's message is streamed into the assertion, and every test in the
        // fixture then stops at SetUp.
        ASSERT_TRUE(writeFileSafely(path, archive.data(), archive.size(), message)) << message;
    }

    test::TempDir dir;
    std::filesystem::path path = dir / "HALCYON-1.0.3-curseforge.zip";
    std::string jar;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(ZipReaders, UnzipFindsNoErrors) {
    // unzip -t checks each entry's CRC. Success needs both exit code 0 and the summary line.
    const test::ProcessResult result = test::runProcess({"/usr/bin/unzip", "-t", test::hostPath(path)});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("No errors detected"), std::string::npos) << result.out;
}

TEST_F(ZipReaders, ZipinfoShowsStoredEntriesFrom1980) {
    const test::ProcessResult result = test::runProcess({"/usr/bin/zipinfo", "-T", test::hostPath(path)});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const std::string name : {"manifest.json", "overrides/mods/halcyon-1.0.3.jar"}) {
        SCOPED_TRACE(name);
        // The search looks for the name at the end of a listing line, after a space.
        const std::size_t at = result.out.find(" " + name + "\n");
        ASSERT_NE(at, std::string::npos) << result.out;
        // For the first line, rfind returns npos, and npos + 1 wraps to 0, which is still the
        // line's start.
        const std::size_t lineStart = result.out.rfind('\n', at) + 1;
        const std::string line = result.out.substr(lineStart, at - lineStart);
        // With -T, zipinfo prints the date as a sortable stamp, so this line must show a stored
        // entry dated 1 January 1980 at midnight. Only two of the three names are checked line by
        // line, while the entry count below covers all three.
        EXPECT_NE(line.find(" stor 19800101.000000"), std::string::npos) << line;
    }
    EXPECT_NE(result.out.find("number of entries: 3"), std::string::npos) << result.out;
}

TEST_F(ZipReaders, PythonReadsNamesFlagsAndContentsBack) {
    const char* script = R"(
import hashlib, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for info in z.infolist():
        data = z.read(info)
        print(info.filename, hex(info.flag_bits), info.compress_type, info.date_time, len(data),
              hashlib.sha256(data).hexdigest(), sep='|')
)";
    // The 60-second limit leaves time to read and hash 5 MiB. PYTHONIOENCODING makes the non-ASCII
    // name print as UTF-8 regardless of the locale.
    const test::ProcessResult result = test::runProcess({HALCYON_PYTHON, "-c", script, test::hostPath(path)}, std::chrono::seconds(60),
                                                        {"PYTHONIOENCODING=utf-8"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::string expected;
    for (const auto& [name, content] : files) {
        Sha256 hasher;
        hasher.update(content.data(), content.size());
        // The expected lines follow the order of files, which must match the archive order that
        // infolist reports. Each line expects the UTF-8 flag, method 0 and the 1980 date.
        expected += name + "|0x800|0|(1980, 1, 1, 0, 0, 0)|" + std::to_string(content.size()) + "|" +
                    hasher.hexDigest() + "\n";
    }
    EXPECT_EQ(result.out, expected);
}

}  // namespace
}  // namespace halcyon
