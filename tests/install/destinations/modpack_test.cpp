/*
 * Tests the modpack manifest writers and programFromCommand. modrinthIndex and curseForgeManifest
 * must equal the fixed texts from the test support header, drop any "+" suffix from the pack
 * version, and escape quotes in the game version. programFromCommand must take the first word of a
 * command line, treating a leading double-quoted path as one word.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "install/destinations/modpack.h"
#include "support/pack_manifests.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(ModpackManifest, ModrinthIndexIsTwelveFixedLines) {
    EXPECT_EQ(modrinthIndex("1.0.3", "1.21.11", "0.16.14"), test::kModrinthIndex);
}

TEST(ModpackManifest, CurseForgeManifestIsFixed) {
    EXPECT_EQ(curseForgeManifest("1.0.3", "1.21.11", "0.16.14"), test::kCurseForgeManifest);
}

// Only the part from "+" onward is cut, so a prerelease tag such as -beta.1 stays, and the quotes
// in the game version come out backslash-escaped inside the summary.
TEST(ModpackManifest, VersionLosesItsBuildSuffixAndTextIsEscaped) {
    const std::string index = modrinthIndex("1.0.3+build.7", "1.21.11 \"pre\"", "0.16.14");
    EXPECT_NE(index.find("\"versionId\": \"1.0.3\",\n"), std::string::npos) << index;
    EXPECT_NE(index.find("\"summary\": \"HALCYON for Minecraft 1.21.11 \\\"pre\\\"\""), std::string::npos) << index;
    const std::string manifest = curseForgeManifest("2.0.0-beta.1+git.abc", "1.21.11", "0.16.14");
    EXPECT_NE(manifest.find("\"version\": \"2.0.0-beta.1\",\n"), std::string::npos) << manifest;
}

struct CommandCase {
    std::string command;
    std::string program;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << "[" << c.command << "]"; }

class ProgramFromCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(ProgramFromCommand, TakesTheFirstWord) {
    EXPECT_EQ(programFromCommand(GetParam().command), GetParam().program);
}

// Words end only at a space: a tab stays inside the word, a leading space gives an empty program,
// an unclosed quote or an empty quoted path gives empty too, and an unquoted path with spaces is
// cut at its first space.
INSTANTIATE_TEST_SUITE_P(
    Modpack, ProgramFromCommand,
    testing::Values(CommandCase{"", ""}, CommandCase{"\"", ""}, CommandCase{"\"/opt/Modrinth App/modrinth", ""},
                    CommandCase{"\"/opt/Modrinth App/modrinth\" %u", "/opt/Modrinth App/modrinth"},
                    CommandCase{"\"/opt/Modrinth App/modrinth\"", "/opt/Modrinth App/modrinth"},
                    CommandCase{"\"\" %u", ""}, CommandCase{"/usr/bin/modrinth-app %u", "/usr/bin/modrinth-app"},
                    CommandCase{"/opt/Modrinth App/modrinth %u", "/opt/Modrinth"},
                    CommandCase{"modrinth-app", "modrinth-app"}, CommandCase{" modrinth %u", ""},
                    CommandCase{"/usr/bin/modrinth\t%u", "/usr/bin/modrinth\t%u"}));

}  // namespace
}  // namespace halcyon
