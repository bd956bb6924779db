// The program installed under a prefix as a desktop program, checked by the
// desktop's own validators and by reading the icons back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/product_mark.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

class DesktopInstall : public testing::Test {
protected:
    // The install runs once for the whole suite into a new temporary prefix. Its outcome is stored
    // rather than asserted here, so each test can fail with the install log.
    static void SetUpTestSuite() {
        prefix = new TempDir;
        const ProcessResult result =
            runProcess({HALCYON_CMAKE_COMMAND, "--install", HALCYON_BINARY_DIR, "--prefix", prefix->path().string()});
        installed = result.exitCode == 0;
        installLog = result.out + result.err;
    }
    // Deleting the TempDir is what removes the installed tree.
    static void TearDownTestSuite() {
        delete prefix;
        prefix = nullptr;
    }
    // If the install failed, every test stops here and shows the combined output of the install
    // command.
    void SetUp() override { ASSERT_TRUE(installed) << installLog; }

    static std::filesystem::path share(const std::string& part) { return prefix->path() / "share" / part; }

    static TempDir* prefix;
    static bool installed;
    static std::string installLog;
};

TempDir* DesktopInstall::prefix = nullptr;
bool DesktopInstall::installed = false;
std::string DesktopInstall::installLog;

TEST_F(DesktopInstall, PutsTheProgramWhereTheDesktopEntryStartsIt) {
    const std::filesystem::path program = prefix->path() / "bin" / "halcyon-installer";
    struct stat info{};
    ASSERT_EQ(stat(program.c_str(), &info), 0);
    // The program must be a regular file with the owner's execute bit set.
    EXPECT_TRUE(S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR));

    // The app id macro is pasted into the literal, so the entry's file name is the app id.
    const std::string entry = readFile(share("applications/" HALCYON_APP_ID ".desktop"));
    // The newlines on both sides force a match on a whole line, so a longer Exec or Icon value
    // would not pass.
    EXPECT_NE(entry.find("\nExec=halcyon-installer\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" HALCYON_APP_ID "\n"), std::string::npos) << entry;
}

TEST_F(DesktopInstall, TheValidatorsAcceptTheEntryAndTheMetainfo) {
    const struct {
        std::vector<std::string> command;
        bool silentWhenValid;  // hints would be printed without failing
    } cases[] = {
        {{"/usr/bin/desktop-file-validate", share("applications/" HALCYON_APP_ID ".desktop").string()}, true},
        {{"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic",
          share("metainfo/" HALCYON_APP_ID ".metainfo.xml").string()},
         false},
    };
    for (const auto& c : cases) {
        const ProcessResult result = runProcess(c.command);
        EXPECT_EQ(result.exitCode, 0) << c.command[0] << "\n" << result.out << result.err;
        // desktop-file-validate must print nothing at all. For appstreamcli only the exit code is
        // checked.
        if (c.silentWhenValid) {
            EXPECT_EQ(result.out + result.err, "") << c.command[0];
        }
    }
}

TEST_F(DesktopInstall, TheMetainfoNamesThisReleaseAndCaptionsItsScreenshots) {
    const std::string metainfo = readFile(share("metainfo/" HALCYON_APP_ID ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>" HALCYON_APP_ID "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" HALCYON_APP_ID ".desktop</launchable>"),
              std::string::npos);
    // The release tag must carry the version the build was configured with.
    EXPECT_NE(metainfo.find("<release version=\"" HALCYON_VERSION "\""), std::string::npos) << metainfo;
    EXPECT_NE(metainfo.find("<caption>Choosing where to install</caption>"), std::string::npos);
}

TEST_F(DesktopInstall, EveryIconIsTheProductMarkAtItsSize) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const Picture icon = readPng(share("icons/hicolor/" + folder + "/apps/" HALCYON_APP_ID ".png"));
        ASSERT_EQ(icon.width, size) << folder;
        ASSERT_EQ(icon.height, size) << folder;
        // Each cell of the mark covers cell × cell pixels, and every pixel is checked against the
        // colour of the cell it falls in. ASSERT stops at the first wrong pixel and reports its
        // coordinates.
        const int cell = size / kProductMarkCells;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(icon.rgb(x, y), productMarkColor(productMarkRows[y / cell][x / cell])) << folder << " " << x
                                                                                                 << "," << y;
    }
}

}  // namespace
}  // namespace halcyon::test
