#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/clock.h"
#include "install/destinations/prism_launcher.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A killed run's staging folder holds a whole jar: the next new instance
// clears the abandoned ones, and never one a live run may still be filling.
TEST(PrismStaging, ANewInstanceClearsOnlyAbandonedStagingFolders) {
    TempDir data;
    const fs::path staging = data / "instances" / ".tmp";
    const std::string hourAndAHalfAgo = std::to_string(secondsSinceEpoch() - 5400);
    const std::string aMinuteAgo = std::to_string(secondsSinceEpoch() - 60);
    const std::string abandoned = "halcyon-" + hourAndAHalfAgo + "-0123456789abcdef";
    writeFile(staging / abandoned / "minecraft" / "mods" / "halcyon-1.0.2.jar", "jar");
    const std::vector<std::string> kept = {
        "halcyon-" + aMinuteAgo + "-fedcba9876543210",         // a live run's, perhaps
        "halcyon-" + hourAndAHalfAgo + "-0123456789ABCDEF",     // not a name we make
        "halcyon-" + hourAndAHalfAgo + "-0123456789abcdef0",    // nor this
        "halcyon--0123456789abcdef",                            // nor this
        "halcyon-" + hourAndAHalfAgo + "-0123456789abcde1.txt",  // a file
        "prism-import",                                         // Prism's own
    };
    for (const std::string& name : kept) {
        if (name.ends_with(".txt")) {
            writeFile(staging / name, "notes");
        } else {
            writeFile(staging / name / "instance.cfg", "[General]\n");
        }
    }
    // A link named like an abandoned folder goes nowhere near what it points to.
    TempDir elsewhere;
    writeFile(elsewhere / "keep.txt", "mine");
    const std::string link = "halcyon-" + hourAndAHalfAgo + "-00000000ffffffff";
    fs::create_directory_symlink(elsewhere.path(), staging / link);

    InstallDestination destination;
    destination.kind = LauncherKind::PrismLauncher;
    destination.path = data.path().string();
    Release release;
    release.minecraft = "1.21.11";
    release.fileName = "halcyon-1.0.3.jar";
    std::string modsFolder;
    std::string message;
    ASSERT_TRUE(setUpPrismInstance(destination, release, "0.16.14", "jar", modsFolder, message)) << message;

    std::vector<std::string> expected = kept;
    expected.push_back(link);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(staging), expected);
    EXPECT_EQ(test::readFile(elsewhere / "keep.txt"), "mine");
    EXPECT_EQ(test::readFile(data / "instances" / "HALCYON" / "minecraft" / "mods" / "halcyon-1.0.3.jar"), "jar");
}

}  // namespace
}  // namespace halcyon
