// The real program installing into a folder from the loopback release server.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/release_lists.h"
#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace {
namespace fs = std::filesystem;

// Runs the built installer as a child process against a loopback list server and checks its
// stdout, its stderr, its exit code and the files left in the target folder. Small helpers build a
// release entry, the expected "done" lines and a sorted listing of a folder. Each test starts its
// own server and temporary folder, so no state is shared between tests. The failure cases run
// through one parameterized test that requires exit code 1, exact output and no target folder. The
// last test kills runs at spread-out moments and checks that the jar on disk is always either the
// old one or the whole new one. kJarName is the file name a successful install is expected to
// leave.
const std::string kJarName = "halcyon-1.0.3.jar";

// The sample entry announcing size and sha while the server holds the file
// under servedSha.
JsonEntry entry(const std::string& base, std::uint64_t size, const std::string& sha, const std::string& servedSha) {
    JsonEntry e = sampleEntry(base);
    // The url path carries servedSha while the sha256 field carries sha. Passing two different
    // values makes the download succeed with bytes whose digest disagrees with the list. Passing a
    // digest the server holds no file under makes the download itself fail.
    e["url"] = base + "/artifacts/sha256/" + servedSha + "/" + kJarName;
    e["sha256"] = sha;
    e["sizeBytes"] = size;
    return e;
}

ProcessResult install(const std::string& listUrl, const std::string& folder) {
    // Every call installs to the folder destination from the given list URL, with a 120-second
    // limit handed to runProcess.
    return runProcess({installerPath(), "--manifest-url", listUrl, "--install-to", "folder", "--folder", folder},
                      std::chrono::seconds(120));
}

std::string doneLines(const std::vector<std::string>& labels) {
    // For {"a", "b"} the loop yields "  done: a\n  done: b\n", one line per finished step. An
    // empty vector gives an empty string.
    std::string out;
    for (const std::string& label : labels) out += "  done: " + label + "\n";
    return out;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // Only direct children are listed, without descending into subfolders. They are sorted so that
    // a comparison against a fixed vector doesn't depend on the order the directory returns them
    // in.
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HeadlessFolder, InstallsTheJarAndClearsOlderOnes) {
    ListServer server;
    ASSERT_TRUE(server.running());
    TempDir target;
    // Two older HALCYON jars, differing in letter case, are expected to be removed. The notes file
    // and the unrelated mod must stay.
    writeFile(target / "halcyon-1.0.2.jar", "old");
    writeFile(target / "HALCYON-0.9.JAR", "older");
    writeFile(target / "halcyon-notes.txt", "keep");
    writeFile(target / "sodium-0.6.jar", "other mod");
    fs::create_directory(target / "halcyon-0.8.jar");  // a folder named like a jar stays
    fs::create_symlink(target / "sodium-0.6.jar", target / "halcyon-0.7.jar");  // and so does a link

    const ProcessResult result = install(server.listUrl(), target.path().string());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // An exact match on stdout also shows that nothing else is printed about the jars that were
    // removed.
    EXPECT_EQ(result.out, "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into " + target.path().string() + "\n" +
                              doneLines({"Read the release list", "Download HALCYON 1.0.3", "Check the file",
                                         "Copy HALCYON into the folder"}) +
                              "Installed.\n");
    EXPECT_TRUE(readFile(target / kJarName) == readFile(sampleJarPath()));
    // Sorting is by byte value, so '0' comes before '1' and '1' comes before 'n'. That gives
    // halcyon-0.7.jar, halcyon-0.8.jar, the new jar, halcyon-notes.txt, then sodium-0.6.jar. The
    // list has no halcyon-1.0.2.jar and no HALCYON-0.9.JAR.
    EXPECT_EQ(namesIn(target.path()), (std::vector<std::string>{"halcyon-0.7.jar", "halcyon-0.8.jar", kJarName,
                                                                "halcyon-notes.txt", "sodium-0.6.jar"}));
}

TEST(HeadlessFolder, CreatesAMissingFolderWithSpacesAndNonAsciiNames) {
    ListServer server;
    TempDir home;
    // Neither path level exists yet under the temporary home. Each contains a space and non-ASCII
    // letters, so the install must create the parents and pass the UTF-8 bytes through unchanged.
    const std::string folder = (home / "Gäste Spieler/Mods 模组").string();
    const ProcessResult result = install(server.listUrl(), folder);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into " + folder + "\n"))
        << result.out;
    EXPECT_TRUE(readFile(fs::path(folder) / kJarName) == readFile(sampleJarPath()));
    // Only the jar is present, so creating the folders left nothing else inside it.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{kJarName});
}

// One failing install: the list the server hands out, and the exact stdout and stderr expected
// from it.
struct FailureCase {
    std::string label;
    // Makes the list for a server at base; empty text means the default list.
    std::function<std::string(const std::string& base)> list;
    std::string stdoutAfterInstalling;  // "" when the run never starts
    std::string stderrText;
};

// gtest uses this to print a case by its label in test names and failure messages, instead of
// dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }

class HeadlessFolderFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(HeadlessFolderFailures, EndWithOneLineAndNothingWritten) {
    const FailureCase& c = GetParam();
    // The port is picked before the server starts so that the list can embed URLs with this base.
    // The handler ignores its own argument and calls c.list(base).
    const std::uint16_t port = freeLoopbackPort();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    ListServer server([&](const std::string&) { return c.list(base); }, port);
    TempDir target;
    const ProcessResult result = install(server.listUrl(), (target / "mods").string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, c.stderrText);
    const std::string installing =
        "Installing HALCYON 1.0.3 (halcyon-1.0.3.jar) into " + (target / "mods").string() + "\n";
    // An empty stdoutAfterInstalling means the run stops before the Installing line, so stdout
    // must be empty. Otherwise the Installing line must come first, followed by the case's done
    // lines.
    EXPECT_EQ(result.out, c.stdoutAfterInstalling.empty() ? "" : installing + c.stdoutAfterInstalling);
    // The target is a mods subfolder that doesn't exist beforehand. Its absence shows that a
    // failed run creates nothing, not even the folder.
    EXPECT_FALSE(fs::exists(target / "mods"));
}

// These are the expected stdout tails. A failure during the download follows only the read step; a
// checksum failure also follows the download step.
const std::string kReadDone = doneLines({"Read the release list"});
const std::string kDownloadDone = doneLines({"Read the release list", "Download HALCYON 1.0.3"});
const std::string kChecksum =
    "Failed: The downloaded file doesn't match the release list's checksum, so it wasn't installed. Try again in a "
    "moment.\n";

INSTANTIATE_TEST_SUITE_P(
    Headless, HeadlessFolderFailures,
    testing::Values(
        FailureCase{"list that does not parse", [](const std::string&) { return std::string("{ not json"); }, "",
                    "No release to install: the release list is not valid JSON\n"},
        FailureCase{"list of another profile",
                    [](const std::string& base) {
                        // The entry is otherwise valid but names another profile. It is filtered
                        // out, so the list counts as having no release.
                        auto e = entry(base, 21044144, sha256OfFile(sampleJarPath()), sha256OfFile(sampleJarPath()));
                        e["profileId"] = "someone-else";
                        return releaseListText({e});
                    },
                    "", "No release to install: the list has none\n"},
        FailureCase{"list with an expired entry",
                    [](const std::string& base) {
                        auto e = entry(base, 21044144, sha256OfFile(sampleJarPath()), sha256OfFile(sampleJarPath()));
                        // An expiry already in the past drops the entry in the same way.
                        e["expiresAt"] = "2020-01-01T00:00:00Z";
                        return releaseListText({e});
                    },
                    "", "No release to install: the list has none\n"},
        FailureCase{"jar larger than announced",
                    [](const std::string& base) {
                        const std::string sha = sha256OfFile(sampleJarPath());
                        // The size announced is one byte less than the other cases use, so the
                        // served file turns out larger than announced. That stops the download
                        // itself, and only the read step is reported done.
                        return releaseListText({entry(base, 21044143, sha, sha)});
                    },
                    kReadDone, "Failed: Couldn't download HALCYON: the file is larger than expected.\n"},
        FailureCase{"jar shorter than announced",
                    [](const std::string& base) {
                        const std::string sha = sha256OfFile(sampleJarPath());
                        // The size announced is one byte more, so the download ends short without
                        // an error. The mismatch only shows at the checksum, after the download
                        // step.
                        return releaseListText({entry(base, 21044145, sha, sha)});
                    },
                    kDownloadDone, kChecksum},
        FailureCase{"wrong digest",
                    [](const std::string& base) {
                        // The file is served under its real digest, but the list announces 64 'a'
                        // characters. The bytes arrive intact and then fail the check.
                        return releaseListText({entry(base, 21044144, std::string(64, 'a'), sha256OfFile(sampleJarPath()))});
                    },
                    kDownloadDone, kChecksum},
        FailureCase{"jar missing on the server",
                    [](const std::string& base) {
                        // Both digests are 64 'b' characters, a path the server holds no file
                        // under, so it answers 404 during the download.
                        return releaseListText({entry(base, 21044144, std::string(64, 'b'), std::string(64, 'b'))});
                    },
                    kReadDone, "Failed: Couldn't download HALCYON: 127.0.0.1 answered with HTTP 404.\n"}));

TEST(HeadlessFolder, UnreachableListIsOneLineAndExitOne) {
    TempDir target;
    // Nothing listens on a freshly chosen free port, so the connection fails before the Installing
    // line is printed. This message has no "Failed: " prefix.
    const std::string url = "http://127.0.0.1:" + std::to_string(freeLoopbackPort()) + "/v1/downloads.json";
    const ProcessResult result = install(url, target.path().string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Couldn't read the release list: couldn't connect to 127.0.0.1\n");
}

TEST(HeadlessFolder, UnwritableTargetsKeepWhatWasThere) {
    ListServer server;
    // Both blocked cases fail at the copy step, after these three lines.
    const std::string head = doneLines({"Read the release list", "Download HALCYON 1.0.3", "Check the file"});

    // A file standing where the folder should be.
    TempDir blocked;
    // A regular file stands where the folder would be created. Creating the folder must fail and
    // leave the file's content as it was.
    writeFile(blocked / "mods", "a file, not a folder");
    ProcessResult result = install(server.listUrl(), (blocked / "mods").string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.ends_with(head)) << result.out;
    EXPECT_TRUE(result.err.starts_with("Failed: couldn't ")) << result.err;
    EXPECT_EQ(readFile(blocked / "mods"), "a file, not a folder");

    // A folder standing where the jar should go.
    TempDir occupied;
    // A non-empty directory takes the jar's place, so it cannot be replaced by a file. The
    // directory and its contents must stay, and no temporary file may be left beside it.
    fs::create_directories(occupied / kJarName / "inside");
    result = install(server.listUrl(), occupied.path().string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.ends_with(head)) << result.out;
    const std::string jarPath = (occupied / kJarName).string();
    // The text between the opening parenthesis and the closing hint is left unchecked.
    EXPECT_TRUE(result.err.starts_with("Failed: couldn't replace " + jarPath + " (")) << result.err;
    EXPECT_TRUE(result.err.ends_with("; is it open in another program?)\n")) << result.err;
    EXPECT_TRUE(fs::is_directory(occupied / kJarName / "inside"));
    EXPECT_EQ(namesIn(occupied.path()), std::vector<std::string>{kJarName});
}

TEST(HeadlessFolder, ReadOnlyFolderGivesTheWriteMessage) {
    // Permission bits don't stop root, so the folder is made read-only the way
    // a write-protected disk is: a read-only bind mount.
    ListServer server;
    TempDir target;
    const std::string folder = target.path().string();
    writeFile(target / kJarName, "old jar");
    // The folder is bind-mounted onto itself so that it can then be remounted read-only. If either
    // step fails, the test is skipped, not failed.
    if (runProcess({"/bin/mount", "--bind", folder, folder}).exitCode != 0) GTEST_SKIP() << "cannot bind-mount here";
    const ProcessResult remount = runProcess({"/bin/mount", "-o", "remount,bind,ro", folder});
    if (remount.exitCode != 0) {
        // The first bind mount is undone before skipping, so the folder is back to normal.
        runProcess({"/bin/umount", folder});
        GTEST_SKIP() << "cannot make a read-only mount here: " << remount.err;
    }
    const ProcessResult result = install(server.listUrl(), folder);
    // The folder is unmounted straight after the run, before any check, so it becomes writable
    // again whatever the checks find.
    runProcess({"/bin/umount", folder});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Failed: couldn't write " + folder + "/" + kJarName +
                              " (is the disk full or the folder read-only?)\n");
    // The old jar is untouched, and the name check shows that no temporary file appeared.
    EXPECT_EQ(readFile(target / kJarName), "old jar");
    EXPECT_EQ(namesIn(target.path()), std::vector<std::string>{kJarName});
}

// Without --manifest-url the program trusts only https on its release host:
// the test build's host resolves to an nginx front with a trusted certificate.
TEST(HeadlessFolder, DefaultTrustedAddressOverHttps) {
    // HALCYON_REQUIRE_TLS decides first whether this test can run. If only the front on port 443
    // can't start, the test is skipped rather than failed.
    HALCYON_REQUIRE_TLS();
    DefaultReleaseHost server;
    ASSERT_TRUE(server.backend.running());
    if (!server.tls.running()) GTEST_SKIP() << "port 443 on loopback is not available";
    TempDir target;
    const ProcessResult result = runProcess(
        {testHostInstallerPath(), "--install-to", "folder", "--folder", target.path().string()}, std::chrono::seconds(120));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out.ends_with("  done: Copy HALCYON into the folder\nInstalled.\n")) << result.out;
    EXPECT_TRUE(readFile(target / kJarName) == readFile(sampleJarPath()));

    // The same list served over plain http is not trusted without --manifest-url.
    const ProcessResult plain =
        runProcess({testHostInstallerPath(), "--manifest-url", server.backend.url("/v1/downloads.json"), "--install-to",
                    "folder", "--folder", (target / "plain").string()});
    // Here the list comes from the backend over plain http through --manifest-url, and the run is
    // still required to succeed. The streamed text gives the reason when it doesn't.
    EXPECT_EQ(plain.exitCode, 0) << "an https file on the release host is trusted from any list: " << plain.err;
}

// Kills the real program at many moments of an install over an existing jar:
// the folder must always hold the old jar or the complete new one.
TEST(HeadlessFolder, KilledAtAnyMomentLeavesOldOrNewJar) {
    ListServer server;
    TempDir target;
    // 1 << 20 gives 1048576 bytes of 'o'. Its content differs from the sample jar, so the two
    // outcomes can't be confused.
    const std::string oldJar(1 << 20, 'o');
    const std::string newJar = readFile(sampleJarPath());
    writeFile(target / kJarName, oldJar);

    const auto started = std::chrono::steady_clock::now();
    // A full install into a probe subfolder measures how long one run takes. It leaves the probe
    // folder behind, which the later name checks allow.
    ASSERT_EQ(install(server.listUrl(), (target / "probe").string()).exitCode, 0);
    const auto whole = std::chrono::steady_clock::now() - started;

    int sawOld = 0;
    int sawNew = 0;
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child's output is sent to /dev/null so it doesn't mix into the test log.
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            execl(installerPath().c_str(), "halcyon-installer", "--manifest-url", server.listUrl().c_str(),
                  "--install-to", "folder", "--folder", target.path().c_str(), nullptr);
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Spread the kills over the whole run, denser near its end where the write happens.
        const double share = 0.5 + 0.6 * round / kRounds;
        // share goes from 0.5 at round 0, through 0.8 at round 12, to 1.075 at round 23. The later
        // kills land near the end of the measured run, or just after it.
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(whole * share));
        // SIGKILL cannot be caught, so the installer gets no chance to clean up. waitpid reaps the
        // child before the folder is read.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        const std::string jar = readFile(target / kJarName);
        // Any partial or mixed content stops the test at that round.
        ASSERT_TRUE(jar == oldJar || jar == newJar) << "round " << round << ": a jar of " << jar.size() << " bytes";
        (jar == oldJar ? sawOld : sawNew)++;
        for (const std::string& name : namesIn(target.path())) {
            // Besides the jar and the probe folder, only the installer's own temporary file may
            // exist, because a kill can leave it behind.
            EXPECT_TRUE(name == kJarName || name == "probe" || name == kJarName + ".halcyon-tmp") << name;
        }
        // Putting the old jar back makes every round start from the same state: an existing old
        // jar to replace.
        if (jar == newJar) writeFile(target / kJarName, oldJar);
    }
    // The counts are only printed; neither outcome is required.
    std::cout << "old jar after " << sawOld << " kills, new jar after " << sawNew << "\n";

    // The next install overwrites whatever temporary file a kill left.
    ASSERT_EQ(install(server.listUrl(), target.path().string()).exitCode, 0);
    EXPECT_TRUE(readFile(target / kJarName) == newJar);
    // After the uninterrupted run, any temporary file left by a kill must be gone.
    EXPECT_EQ(namesIn(target.path()), (std::vector<std::string>{kJarName, "probe"}));
}

}  // namespace
}  // namespace halcyon::test
