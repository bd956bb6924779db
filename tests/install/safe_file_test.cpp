/*
 * Exercises writeFileSafely, readWholeFile and the UTF-8 path helpers against a fresh temporary
 * folder in each test. Writes go through writeText. Each write is judged by the final content, by
 * the exact sorted set of names left under the folder (treeOf), and by whether any regular file
 * ending in kTemporarySuffix survives (anyTemporaryFile). Failures are forced by putting a file
 * where a folder must go or the reverse, or by lowering the file size limit in a forked child. The
 * exact message is then compared, with the system's own error text from systemText built into it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "install/safe_file.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;

bool writeText(const fs::path& path, const std::string& content, std::string& message) {
    // Passes the bytes and the length rather than a C string, so content with embedded NUL bytes
    // is written in full.
    return writeFileSafely(path, content.data(), content.size(), message);
}

// Every name under root, so a test can say nothing else appeared.
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Names are relative to root, and folders appear as entries of their own, so a test can
        // list every intermediate folder it expects.
        names.push_back(fs::relative(entry.path(), root).string());
    }
    // Directory iteration order is unspecified; sorting makes the result comparable to a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool anyTemporaryFile(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // Only regular files count, so a folder that merely carries the suffix is not reported.
        if (entry.is_regular_file() && name.ends_with(kTemporarySuffix)) return true;
    }
    return false;
}

// Uses the platform's own text for the errno, so the expected messages match whatever the C
// library prints.
std::string systemText(std::errc code) { return std::make_error_code(code).message(); }

TEST(SafeFile, CreatesTheWholeFolderChain) {
    test::TempDir dir;
    const fs::path target = dir / "a/b/c/launcher_profiles.json";
    std::string message;
    ASSERT_TRUE(writeText(target, "{}\n", message)) << message;
    EXPECT_EQ(test::readFile(target), "{}\n");
    // Exactly a, a/b, a/b/c and the file: every parent was created, and nothing such as a leftover
    // temporary sits beside the target.
    EXPECT_EQ(treeOf(dir.path()), (std::vector<std::string>{"a", "a/b", "a/b/c", "a/b/c/launcher_profiles.json"}));
}

TEST(SafeFile, ReplacesContentCompletely) {
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
    // Each case overwrites the same file. The 4096 old bytes must not leave a tail after "short".
    // The binary case is 7 bytes including a NUL, so a length taken with strlen would stop after
    // "a".
    const std::vector<Case> cases = {
        {"shorter", std::string(4096, 'x'), "short"},
        {"longer", "short", std::string(100000, 'y')},
        {"zero bytes over content", "old content", ""},
        {"binary with NUL and CR LF", "old", std::string("a\0b\r\nc\xff", 7)},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path target = dir / "file.json";
        test::writeFile(target, c.before);
        std::string message;
        ASSERT_TRUE(writeText(target, c.after, message)) << message;
        EXPECT_EQ(test::readFile(target), c.after);
        // Checks the size on disk as well, apart from how test::readFile reads the file.
        EXPECT_EQ(fs::file_size(target), c.after.size());
        EXPECT_FALSE(anyTemporaryFile(dir.path()));
    }
}

TEST(SafeFile, ZeroBytesCreateAnEmptyFile) {
    test::TempDir dir;
    const fs::path target = dir / "mods/empty.jar";
    std::string message;
    // With a null pointer and size 0 the call must still succeed, creating the mods folder and an
    // empty regular file.
    ASSERT_TRUE(writeFileSafely(target, nullptr, 0, message)) << message;
    ASSERT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(fs::file_size(target), 0u);
}

// Tests run as root, where permission bits stop nothing; a file standing
// where a folder must go stops everyone.
TEST(SafeFile, FileInPlaceOfAParentFolderFailsBeforeWriting) {
    test::TempDir dir;
    test::writeFile(dir / "instances", "not a folder");
    const fs::path target = dir / "instances/HALCYON/minecraft/mods/halcyon-1.0.3.jar";
    std::string message;
    EXPECT_FALSE(writeText(target, "jar", message));
    // The message names the target's parent folder, the path handed to folder creation, even
    // though the entry that blocks is "instances" further up.
    EXPECT_EQ(message, "couldn't create the folder " + (dir / "instances/HALCYON/minecraft/mods").string() + " (" +
                           systemText(std::errc::not_a_directory) + ")");
    EXPECT_EQ(test::readFile(dir / "instances"), "not a folder");
    // Only the blocking file exists afterwards, so the failure came before any temporary file was
    // made.
    EXPECT_EQ(treeOf(dir.path()), std::vector<std::string>{"instances"});
}

// A folder standing at the target path: the rename is refused, the folder
// and its content stay, and the temporary file is gone.
TEST(SafeFile, FolderAtTheTargetMakesTheReplaceFail) {
    test::TempDir dir;
    const fs::path target = dir / "launcher_profiles.json";
    // Writing target/keep.txt turns the target path into a non-empty folder, so the final rename
    // onto it fails with is_a_directory.
    test::writeFile(target / "keep.txt", "inside");
    std::string message;
    EXPECT_FALSE(writeText(target, "{}", message));
    EXPECT_EQ(message, "couldn't replace " + target.string() + " (" + systemText(std::errc::is_a_directory) +
                           "; is it open in another program?)");
    EXPECT_EQ(test::readFile(target / "keep.txt"), "inside");
    // The folder and its file remain untouched, and the temporary written before the rename has
    // been removed.
    EXPECT_EQ(treeOf(dir.path()),
              (std::vector<std::string>{"launcher_profiles.json", "launcher_profiles.json/keep.txt"}));
}

// The temporary name is taken by a folder, so the file cannot be opened for
// writing. That folder is not ours and stays; the target keeps its content.
TEST(SafeFile, UnopenableTemporaryFileLeavesTheTargetUntouched) {
    test::TempDir dir;
    const fs::path target = dir / "profile.json";
    test::writeFile(target, "old");
    // This literal must equal the temporary name the writer derives from the target, or the open
    // would not fail.
    fs::create_directory(dir / "profile.json.halcyon-tmp");
    std::string message;
    EXPECT_FALSE(writeText(target, "new content", message));
    // The same text as a write cut off part-way, so the user is not told an open failure apart
    // from a short write.
    EXPECT_EQ(message, "couldn't write " + target.string() + " (is the disk full or the folder read-only?)");
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_TRUE(fs::is_directory(dir / "profile.json.halcyon-tmp"));
    EXPECT_FALSE(anyTemporaryFile(dir.path()));
}

// A file size limit stops writes part-way even for root, like a full disk:
// the partial temporary file must go and the target keep its content. Run
// in a child so the limit never touches the test program.
TEST(SafeFile, WriteStoppedPartWayLeavesNoTemporaryFile) {
    test::TempDir dir;
    const fs::path target = dir / "mods/halcyon-1.0.3.jar";
    test::writeFile(target, "old jar");
    // 1 << 20 = 1048576 bytes, sixteen times the 65536-byte limit set in the child, so the write
    // must stop part-way.
    const std::string content(1 << 20, 'j');

    int pipeFds[2];
    // The child reports through a pipe because its assertions could not reach the parent's test
    // results.
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // child.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message;
        const bool ok = writeText(target, content, message);
        const std::string report = (ok ? "ok:" : "failed:") + message;
        (void)!::write(pipeFds[1], report.data(), report.size());
        // _exit skips stack unwinding and exit handlers, so the child's copy of TempDir never
        // deletes the folder the parent still checks.
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    // Reads until EOF, which comes when the child exits; the parent closed its own write end
    // above, otherwise read would block forever.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    EXPECT_EQ(report, "failed:couldn't write " + target.string() + " (is the disk full or the folder read-only?)");
    EXPECT_EQ(test::readFile(target), "old jar");
    // Only the old jar remains: the partial temporary was removed, and the old content was not
    // replaced.
    EXPECT_EQ(treeOf(dir.path()), (std::vector<std::string>{"mods", "mods/halcyon-1.0.3.jar"}));
}

TEST(SafeFile, NonAsciiNamesAndBackslashesStayAsGiven) {
    test::TempDir dir;
    const std::string utf8 = dir.path().string() + "/Spiele \xc3\xbc/\xe6\x97\xa5\xe6\x9c\xac/mods\\halcyon.jar";
    // The path mixes non-ASCII UTF-8 bytes with a backslash; pathFromUtf8 and pathToDisplay must
    // return the same bytes.
    const fs::path path = pathFromUtf8(utf8);
    EXPECT_EQ(pathToDisplay(path), utf8);
    std::string message;
    ASSERT_TRUE(writeText(path, "jar", message)) << message;
    // The backslash is part of the file name, not a folder separator.
    EXPECT_EQ(treeOf(dir.path()),
              (std::vector<std::string>{"Spiele \xc3\xbc", "Spiele \xc3\xbc/\xe6\x97\xa5\xe6\x9c\xac",
                                        "Spiele \xc3\xbc/\xe6\x97\xa5\xe6\x9c\xac/mods\\halcyon.jar"}));
    std::string content;
    ASSERT_TRUE(readWholeFile(path, content, message)) << message;
    EXPECT_EQ(content, "jar");
    EXPECT_TRUE(pathFromUtf8("").empty());
}

TEST(SafeFile, ReadsEveryByteBack) {
    test::TempDir dir;
    std::string content;
    // Because 7 is odd, i * 7 taken as a char runs through all 256 byte values, NUL included, over
    // the 300000 bytes.
    for (int i = 0; i < 300000; ++i) content += static_cast<char>(i * 7);
    test::writeFile(dir / "data.bin", content);
    // out starts non-empty, to show that readWholeFile replaces its content rather than appending
    // to it.
    std::string out = "previous";
    std::string message;
    ASSERT_TRUE(readWholeFile(dir / "data.bin", out, message)) << message;
    EXPECT_EQ(out, content);

    test::writeFile(dir / "empty", "");
    ASSERT_TRUE(readWholeFile(dir / "empty", out, message)) << message;
    EXPECT_EQ(out, "");
}

TEST(SafeFile, UnreadableFilesNameThePath) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.json");
    // A missing path and a folder both give the same "couldn't open" text, and out keeps its old
    // value on failure.
    for (const fs::path& path : {dir / "missing.json", dir / "folder.json"}) {
        SCOPED_TRACE(path.string());
        std::string out = "unchanged";
        std::string message;
        EXPECT_FALSE(readWholeFile(path, out, message));
        EXPECT_EQ(message, "couldn't open " + path.string());
        EXPECT_EQ(out, "unchanged");
    }
}

}  // namespace
}  // namespace halcyon
