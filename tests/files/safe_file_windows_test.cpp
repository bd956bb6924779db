/*
 * Checks writeFileSafely on Windows: replacing an existing file under a folder with a non-ASCII
 * name, clearing a leftover temporary, and reporting failures with backslash paths. Here the
 * temporary name is the target's native name with kTemporarySuffix appended.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "files/safe_file.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
using test::TempDir;

TEST(WindowsSafeFile, ReplacesAnExistingFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::filesystem::path target = dir.path() / pathFromUtf8("G\xC3\xA4ste") / "profile.json";
    std::string message;
    ASSERT_TRUE(writeFileSafely(target, "first", 5, message)) << message;
    ASSERT_TRUE(writeFileSafely(target, "second", 6, message)) << message;
    EXPECT_EQ(test::readFile(target), "second");
    // The first write creates the folder and the file. The second must replace the file and remove
    // its own temporary.
    EXPECT_FALSE(std::filesystem::exists(target.native() + pathFromUtf8(kTemporarySuffix).native()));
}

TEST(WindowsSafeFile, ALeftoverTemporaryIsCleared) {
    TempDir dir;
    const std::filesystem::path target = dir / "mods.txt";
    const std::filesystem::path temporary = target.native() + pathFromUtf8(kTemporarySuffix).native();
    // Planted before any write, as a stopped run would leave it.
    test::writeFile(temporary, "leftover");
    std::string message;
    ASSERT_TRUE(writeFileSafely(target, "new", 3, message)) << message;
    EXPECT_EQ(test::readFile(target), "new");
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

TEST(WindowsSafeFile, MessagesShowBackslashes) {
    TempDir dir;
    std::filesystem::create_directories(dir / "taken" / "profile.json");  // a folder where the file goes
    std::string message;
    // The path is given with forward slashes, yet the message must show only backslashes.
    EXPECT_FALSE(writeFileSafely(std::filesystem::path(dir.path().native() + L"/taken/profile.json"), "x", 1, message));
    EXPECT_EQ(message.find('/'), std::string::npos) << message;
    EXPECT_NE(message.find("\\taken\\profile.json"), std::string::npos) << message;
}

}  // namespace
}  // namespace halcyon
