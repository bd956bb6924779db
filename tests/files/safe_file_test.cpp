/*
 * Exercises writeFileSafely and readWholeFile in a real temporary folder. A write goes first to a
 * sibling named with kTemporarySuffix, which then replaces the target. The tests therefore check
 * the final content and also, through treeOf and anyTemporaryFile, that nothing else was left in
 * the tree. Failures are matched by exact message, built from the path and the system's
 * std::error_code text. The cases cover missing and blocked folders, links at the target and at
 * the temporary name, kept permissions and owner, a write cut short by a size limit, and writers
 * running at the same time.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "files/safe_file.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;

// Leaves out the optional last argument, the path whose permission bits a copy should take. Only
// the backup case passes it.
bool writeText(const fs::path& path, const std::string& content, std::string& message) {
    return writeFileSafely(path, content.data(), content.size(), message);
}

// Every name under root, so a test can say nothing else appeared.
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // recursive_directory_iterator does not descend into linked folders by default, so a link
        // is listed but its contents are not.
        names.push_back(fs::relative(entry.path(), root).string());
    }
    // Sorted because directory iteration order is unspecified. This lets a test compare against a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
}

bool anyTemporaryFile(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // Only the file name is matched, anywhere in the tree. Folders carrying the suffix are not
        // counted.
        if (entry.is_regular_file() && name.ends_with(kTemporarySuffix)) return true;
    }
    return false;
}

// Uses the wording std::error_code gives for the code, so expected messages match the system's
// text wherever the tests run.
std::string systemText(std::errc code) { return std::make_error_code(code).message(); }

TEST(SafeFile, CreatesTheWholeFolderChain) {
    test::TempDir dir;
    const fs::path target = dir / "a/b/c/launcher_profiles.json";
    std::string message;
    ASSERT_TRUE(writeText(target, "{}\n", message)) << message;
    EXPECT_EQ(test::readFile(target), "{}\n");
    // Each created folder and the file must be listed, and nothing else, such as a leftover
    // temporary.
    EXPECT_EQ(treeOf(dir.path()), (std::vector<std::string>{"a", "a/b", "a/b/c", "a/b/c/launcher_profiles.json"}));
}

TEST(SafeFile, ReplacesContentCompletely) {
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
    // Every case writes into the same file over what the previous case set up. The "shorter" case
    // proves no tail of the 4096 old bytes survives, and the binary case proves content is not
    // handled as a C string.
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
        EXPECT_EQ(fs::file_size(target), c.after.size());
        // Checked after every case, since each successful write must remove its own temporary.
        EXPECT_FALSE(anyTemporaryFile(dir.path()));
    }
}

TEST(SafeFile, ZeroBytesCreateAnEmptyFile) {
    test::TempDir dir;
    const fs::path target = dir / "mods/empty.jar";
    std::string message;
    // A null pointer with zero length is accepted, and the missing mods folder is created as well.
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
    // The message names the deepest folder of the chain, not the file that blocks it, followed by
    // the system's not-a-directory text.
    EXPECT_EQ(message, "couldn't create the folder " + (dir / "instances/HALCYON/minecraft/mods").string() + " (" +
                           systemText(std::errc::not_a_directory) + ")");
    EXPECT_EQ(test::readFile(dir / "instances"), "not a folder");
    // Only the blocking file remains: no partly made folders and no temporary.
    EXPECT_EQ(treeOf(dir.path()), std::vector<std::string>{"instances"});
}

// A folder standing at the target path: the rename is refused, the folder
// and its content stay, and the temporary file is gone.
TEST(SafeFile, FolderAtTheTargetMakesTheReplaceFail) {
    test::TempDir dir;
    const fs::path target = dir / "launcher_profiles.json";
    test::writeFile(target / "keep.txt", "inside");
    std::string message;
    EXPECT_FALSE(writeText(target, "{}", message));
    // The replace step adds its own hint after the system's is-a-directory text from the refused
    // rename.
    EXPECT_EQ(message, "couldn't replace " + target.string() + " (" + systemText(std::errc::is_a_directory) +
                           "; is it open in another program?)");
    EXPECT_EQ(test::readFile(target / "keep.txt"), "inside");
    EXPECT_EQ(treeOf(dir.path()),
              (std::vector<std::string>{"launcher_profiles.json", "launcher_profiles.json/keep.txt"}));
}

// The temporary name is taken by a folder, so the file cannot be opened for
// writing. That folder is not ours and stays; the target keeps its content.
TEST(SafeFile, UnopenableTemporaryFileLeavesTheTargetUntouched) {
    test::TempDir dir;
    const fs::path target = dir / "profile.json";
    test::writeFile(target, "old");
    fs::create_directory(dir / "profile.json.halcyon-tmp");
    std::string message;
    EXPECT_FALSE(writeText(target, "new content", message));
    // An open failure gives the generic write message, the same text the size-limit case expects.
    EXPECT_EQ(message, "couldn't write " + target.string() + " (is the disk full or the folder read-only?)");
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_TRUE(fs::is_directory(dir / "profile.json.halcyon-tmp"));
    // anyTemporaryFile counts regular files only, so the planted folder does not trip this check.
    EXPECT_FALSE(anyTemporaryFile(dir.path()));
}

// A file size limit stops writes part-way even for root, like a full disk:
// the partial temporary file must go and the target keep its content. Run
// in a child so the limit never touches the test program.
TEST(SafeFile, WriteStoppedPartWayLeavesNoTemporaryFile) {
    test::TempDir dir;
    const fs::path target = dir / "mods/halcyon-1.0.3.jar";
    test::writeFile(target, "old jar");
    const std::string content(1 << 20, 'j');

    // The child reports its result through a pipe, because assertions made in a forked child would
    // not reach the parent's test results.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        // With SIGXFSZ ignored, going past the limit makes the write fail with an error instead of
        // the signal killing the child.
        signal(SIGXFSZ, SIG_IGN);
        // 64 KiB is far under the 1 MiB content, so the write stops part-way.
        const rlimit limit{65536, 65536};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message;
        const bool ok = writeText(target, content, message);
        const std::string report = (ok ? "ok:" : "failed:") + message;
        (void)!::write(pipeFds[1], report.data(), report.size());
        // _exit skips exit handlers and the framework's teardown, which belong to the parent
        // process.
        _exit(0);
    }
    // Closing the parent's copy of the write end lets read return end of file once the child
    // exits.
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    // Reads until end of file, appending each chunk, since the report may arrive in pieces.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Reaps the child; its exit status is not checked, because the report carries the result.
    waitpid(child, &status, 0);

    EXPECT_EQ(report, "failed:couldn't write " + target.string() + " (is the disk full or the folder read-only?)");
    EXPECT_EQ(test::readFile(target), "old jar");
    // Checked from the parent after the limit is gone, so the missing partial file shows that the
    // failed write itself removed it.
    EXPECT_EQ(treeOf(dir.path()), (std::vector<std::string>{"mods", "mods/halcyon-1.0.3.jar"}));
}

// ---------------------------------------------------------------------------
// Hostile or unusual things already in the folder.

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

// Whatever stands at the temporary name is never written through: not a
// link to a player's file, not a dangling link, not a leftover file.
TEST(SafeFile, NeverWritesThroughWhatStandsAtTheTemporaryName) {
    test::TempDir dir;
    const fs::path target = dir / "mods/halcyon-1.0.3.jar";
    const fs::path temporary = dir / "mods/halcyon-1.0.3.jar.halcyon-tmp";
    const fs::path victim = dir / "notes.txt";
    const fs::path missing = dir / "created-through-link.txt";
    struct Case {
        const char* label;
        std::function<void()> plant;
    };
    // Each case plants something at the temporary name before a write that must still succeed, and
    // must remove what was planted rather than open it.
    const std::vector<Case> cases = {
        {"link to a player's file", [&] { fs::create_symlink(victim, temporary); }},
        {"dangling link", [&] { fs::create_symlink(missing, temporary); }},
        {"link to a folder", [&] { fs::create_directory_symlink(dir.path(), temporary); }},
        {"leftover file of a stopped run", [&] { test::writeFile(temporary, std::string(100000, 'o')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::writeFile(victim, "the player's notes");
        fs::create_directories(target.parent_path());
        c.plant();
        std::string message;
        ASSERT_TRUE(writeText(target, "jar bytes", message)) << message;
        EXPECT_EQ(test::readFile(target), "jar bytes");
        // symlink_status looks at the target itself, so a link left in its place would fail this
        // check.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(test::readFile(victim), "the player's notes");
        // The dangling link's destination must still not exist, which shows no file was created
        // through it.
        EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
        // Nothing, not even the planted link, remains at the temporary name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        // Cleared so the next case plants into a fresh mods folder. The victim is rewritten at the
        // top of each pass.
        fs::remove_all(dir / "mods");
    }
}

// A private file stays private: legacy launchers keep account tokens in
// their profile list. The owner stays too (tests run as root, which may
// hand a file to anyone).
TEST(SafeFile, ReplacementKeepsTheOriginalsPermissionsAndOwner) {
    test::TempDir dir;
    const fs::path target = dir / "launcher_profiles.json";
    // 0444 is read-only for everyone, yet the replacement must still succeed and end with those
    // same bits.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0444)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        test::writeFile(target, "{}");
        fs::permissions(target, mode);
        // The ids need no matching account; only the numbers are compared afterwards.
        ASSERT_EQ(::chown(target.c_str(), 1234, 4321), 0);
        std::string message;
        ASSERT_TRUE(writeText(target, "{\"profiles\":{}}", message)) << message;
        EXPECT_EQ(permissionsOf(target), mode);
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 1234u);
        EXPECT_EQ(status.st_gid, 4321u);
        // Removed so each mode starts from a freshly created file.
        fs::remove(target);
    }
}

TEST(SafeFile, NewFilesGetTheDefaultsAndCopiesTakeTheirOriginalsBits) {
    test::TempDir dir;
    // A umask of 022 fixes what the default is, so a new file is expected to get 0644. The old
    // mask is restored at the end.
    const mode_t previous = ::umask(022);
    std::string message;
    ASSERT_TRUE(writeText(dir / "new.jar", "jar", message)) << message;
    EXPECT_EQ(permissionsOf(dir / "new.jar"), fs::perms(0644));

    // A backup made by an earlier run with wider bits narrows to its original's.
    test::writeFile(dir / "launcher_profiles.json", "{}");
    fs::permissions(dir / "launcher_profiles.json", fs::perms(0600));
    const fs::path backup = dir / "launcher_profiles.json.halcyon-backup";
    test::writeFile(backup, "older");
    fs::permissions(backup, fs::perms(0644));
    // The last argument names the file whose bits the written file takes. Here it narrows the
    // backup from 0644 to 0600.
    ASSERT_TRUE(writeFileSafely(backup, "{}", 2, message, dir / "launcher_profiles.json")) << message;
    EXPECT_EQ(permissionsOf(backup), fs::perms(0600));
    EXPECT_EQ(test::readFile(backup), "{}");
    ::umask(previous);
}

// Dotfile managers keep launcher files as links: the link stays and its
// target gets the new content.
TEST(SafeFile, LinkedTargetIsWrittenThroughItsLink) {
    test::TempDir dir;
    fs::create_directories(dir / "dotfiles/minecraft");
    fs::create_directories(dir / ".minecraft");
    const fs::path real = dir / "dotfiles/minecraft/launcher_profiles.json";
    const fs::path link = dir / ".minecraft/launcher_profiles.json";
    struct Case {
        const char* label;
        fs::path linkText;
        fs::path second;  // a link between, when not empty
    };
    // The relative link is resolved from the .minecraft folder it sits in. In the chain case, link
    // points at current.json, which points at real, so two links must be followed.
    const std::vector<Case> cases = {
        {"absolute link", real, {}},
        {"relative link", "../dotfiles/minecraft/launcher_profiles.json", {}},
        {"chain of two links", dir / "dotfiles/current.json", real},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::writeFile(real, "{}");
        fs::permissions(real, fs::perms(0600));
        if (!c.second.empty()) fs::create_symlink(c.second, c.linkText);
        fs::create_symlink(c.linkText, link);
        std::string message;
        ASSERT_TRUE(writeText(link, "{\"new\":1}", message)) << message;
        EXPECT_TRUE(fs::is_symlink(link));
        // The link must survive with its text unchanged rather than be replaced by a regular file.
        EXPECT_EQ(fs::read_symlink(link), c.linkText);
        EXPECT_EQ(test::readFile(real), "{\"new\":1}");
        // The real file keeps 0600 when written through the link.
        EXPECT_EQ(permissionsOf(real), fs::perms(0600));
        EXPECT_FALSE(anyTemporaryFile(dir.path()));
        fs::remove(link);
        // In the chain case linkText is the middle link, and removing it lets the next case start
        // clean.
        if (!c.second.empty()) fs::remove(c.linkText);
    }

    // A dangling link gets its file; a loop of links is refused.
    fs::create_symlink(dir / "dotfiles/made.json", link);
    std::string message;
    // The dangling link's destination folder exists, so the file is created there, through the
    // link.
    ASSERT_TRUE(writeText(link, "made", message)) << message;
    EXPECT_EQ(test::readFile(dir / "dotfiles/made.json"), "made");
    fs::remove(link);
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    // Following the loop fails, and the failure is reported with the generic write message.
    EXPECT_FALSE(writeText(dir / "loop-a", "x", message));
    EXPECT_EQ(message, "couldn't write " + (dir / "loop-a").string() + " (is the disk full or the folder read-only?)");
}

TEST(SafeFile, TargetWhoseFolderIsALinkLandsInTheLinkedFolder) {
    test::TempDir dir;
    fs::create_directories(dir / "shared-mods");
    fs::create_directories(dir / "instance");
    // mods is a link to a folder outside the instance. The write must go through it and leave the
    // link in place.
    fs::create_directory_symlink(dir / "shared-mods", dir / "instance/mods");
    std::string message;
    ASSERT_TRUE(writeText(dir / "instance/mods/halcyon-1.0.3.jar", "jar", message)) << message;
    EXPECT_TRUE(fs::is_symlink(dir / "instance/mods"));
    EXPECT_EQ(test::readFile(dir / "shared-mods/halcyon-1.0.3.jar"), "jar");
    EXPECT_FALSE(anyTemporaryFile(dir.path()));
}

// Two installs at once write the same files: every reader sees one whole
// content or the other, and no temporary file is left behind.
TEST(SafeFile, WritersAtTheSameTimeNeverShowAHalfFile) {
    test::TempDir dir;
    const fs::path target = dir / "mods/halcyon-1.0.3.jar";
    constexpr int kWriters = 6;
    constexpr int kRounds = 40;
    std::vector<std::string> contents;
    // Each writer's content differs in length (1,000,000 + i*1000 bytes) and in its single
    // repeated letter, so any mix or truncation matches none of them.
    for (int i = 0; i < kWriters; ++i) contents.push_back(std::string(1000000 + i * 1000, static_cast<char>('a' + i)));
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::atomic<int> halfFiles{0};
    std::mutex firstFailureLock;
    std::string firstFailure;
    std::thread reader([&] {
        while (!done.load()) {
            std::error_code error;
            // Skipped until a writer first lands the file. The error_code overload keeps a missing
            // file from throwing.
            if (!fs::exists(target, error)) continue;
            const std::string seen = test::readFile(target);
            // Any content that is not one writer's whole content counts as a half file.
            if (std::find(contents.begin(), contents.end(), seen) == contents.end()) ++halfFiles;
        }
    });
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            for (int round = 0; round < kRounds; ++round) {
                std::string message;
                // A failed write does not stop the writer; only the failure count and the first
                // message are kept.
                if (writeText(target, contents[static_cast<std::size_t>(i)], message)) continue;
                // failures++ returns the old count, so only the thread that saw zero stores its
                // message.
                if (failures++ == 0) {
                    std::lock_guard<std::mutex> guard(firstFailureLock);
                    firstFailure = message;
                }
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    // Set only after every writer has joined, so the reader keeps checking until the writes are
    // over.
    done.store(true);
    reader.join();
    EXPECT_EQ(failures.load(), 0) << "the first: " << firstFailure;
    EXPECT_EQ(halfFiles.load(), 0);
    // Whichever writer replaced the file last, the file must hold one whole content.
    EXPECT_NE(std::find(contents.begin(), contents.end(), test::readFile(target)), contents.end());
    // Forty rounds from each of six writers must leave nothing but the target.
    EXPECT_EQ(treeOf(dir.path()), (std::vector<std::string>{"mods", "mods/halcyon-1.0.3.jar"}));
}

TEST(SafeFile, NonAsciiNamesAndBackslashesStayAsGiven) {
    test::TempDir dir;
    // Built from UTF-8 bytes: two folders with non-ASCII names, and a file whose name contains a
    // backslash.
    const std::string utf8 = dir.path().string() + "/Spiele \xc3\xbc/\xe6\x97\xa5\xe6\x9c\xac/mods\\halcyon.jar";
    const fs::path path = pathFromUtf8(utf8);
    // The UTF-8 text survives the trip into a path and back unchanged.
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
    // Since 7 is odd, i*7 taken as a char cycles through all 256 byte values, NUL included.
    for (int i = 0; i < 300000; ++i) content += static_cast<char>(i * 7);
    test::writeFile(dir / "data.bin", content);
    // Starts out non-empty to show that the read replaces the string rather than appending to it.
    std::string out = "previous";
    std::string message;
    ASSERT_TRUE(readWholeFile(dir / "data.bin", out, message)) << message;
    EXPECT_EQ(out, content);

    test::writeFile(dir / "empty", "");
    ASSERT_TRUE(readWholeFile(dir / "empty", out, message)) << message;
    // An empty file also clears out the previous content.
    EXPECT_EQ(out, "");
}

TEST(SafeFile, UnreadableFilesNameThePath) {
    test::TempDir dir;
    fs::create_directory(dir / "folder.json");
    // A missing file and a folder fail the same way, with the same message.
    for (const fs::path& path : {dir / "missing.json", dir / "folder.json"}) {
        SCOPED_TRACE(path.string());
        std::string out = "unchanged";
        std::string message;
        EXPECT_FALSE(readWholeFile(path, out, message));
        EXPECT_EQ(message, "couldn't open " + path.string());
        // On failure, the output is left as it was.
        EXPECT_EQ(out, "unchanged");
    }
}

}  // namespace
}  // namespace halcyon
