// InstallJob against the real loopback release server: the worker's step loop,
// cancellation at each point, the release switch and the launcher checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "install/install_job.h"
#include "install/install_plan.h"
#include "support/release_lists.h"
#include "support/servers.h"
#include "support/test_support.h"

namespace halcyon {
namespace {
namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;
using Clock = std::chrono::steady_clock;

// Builds a release whose version and jar name follow from sequence: sequence 1 gives version
// "1.0.3+build.1" and fileName "halcyon-1.0.3.jar", the part before '+'. Digest and size are read
// from the jar on disk, so the served bytes match them.
Release releaseFor(const std::string& base, const std::string& jarPath, std::uint64_t sequence) {
    Release release;
    release.profileId = "halcyon-default";
    release.channel = "stable";
    release.minecraft = "1.21.11";
    release.loader = "fabric";
    release.version = "1.0." + std::to_string(sequence + 2) + "+build." + std::to_string(sequence);
    release.fileName = "halcyon-" + release.version.substr(0, release.version.find('+')) + ".jar";
    release.sha256 = test::sha256OfFile(jarPath);
    // The URL uses the server's digest path and the jar's own file name on disk, which need not
    // equal fileName.
    release.url = base + "/artifacts/sha256/" + release.sha256 + "/" + fs::path(jarPath).filename().string();
    release.sizeBytes = fs::file_size(jarPath);
    release.sequence = sequence;
    release.loaderRequirement = ">=0.16.5";
    return release;
}


// A server whose list names the given releases, built before it starts so
// the list can carry the server's own address.
struct Fixture {
    // The port is picked here, before any server exists, so base is known when serve writes a list
    // that must name this address.
    explicit Fixture(double jarDelay = 0, std::vector<std::string> jars = {test::sampleJarPath()})
        : port(test::freeLoopbackPort()), base("http://127.0.0.1:" + std::to_string(port)), jars(std::move(jars)),
          jarDelay(jarDelay) {}

    // Writes the list into the fixture's temporary folder and starts the server on the reserved
    // port with the configured jars and delay. A second call replaces the running server.
    void serve(const std::vector<Release>& listed) {
        writeFile(dir / "downloads.json", test::releaseListOf(listed));
        test::ReleaseServerOptions options;
        options.port = port;
        options.jars = jars;
        options.list = (dir / "downloads.json").string();
        options.jarDelay = jarDelay;
        server = std::make_unique<test::ReleaseServer>(options);
        ASSERT_TRUE(server->running());
    }

    // The destination is a plain folder, so the plan is four steps: list, download, check, copy.
    // The list URL points at the loopback server, which is why allowLoopback is set.
    InstallRequest request(const Release& release, const fs::path& folder) const {
        InstallRequest request;
        request.release = release;
        request.destination.kind = LauncherKind::OtherFolder;
        request.destination.path = folder.string();
        request.source.listUrl = base + "/v1/downloads.json";
        request.source.allowLoopback = true;
        return request;
    }

    // port is declared before base, so it is initialized first; base's initializer reads it.
    std::uint16_t port;
    std::string base;
    std::vector<std::string> jars;
    double jarDelay;
    // Holds downloads.json for as long as the server may read it.
    TempDir dir;
    // Declared last, so it is destroyed first: the server stops before dir is removed.
    std::unique_ptr<test::ReleaseServer> server;
};

// Polls until the job says it finished; generous bound so a stuck job fails the test instead of hanging it.
InstallProgress waitUntilFinished(InstallJob& job) {
    // Sleeps 5 ms between snapshots. After 120 s it returns the last snapshot even if unfinished.
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    InstallProgress progress = job.snapshot();
    while (!progress.finished && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        progress = job.snapshot();
    }
    return progress;
}

// Spins with yield rather than sleeping, so it can catch states that last only briefly, such as
// the last step being Active. It stops when the condition holds, the job finishes, or 60 s pass.
// Callers check finished afterwards to tell a hit from a miss.
template <typename Condition>
InstallProgress waitFor(InstallJob& job, Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    InstallProgress progress = job.snapshot();
    while (!condition(progress) && !progress.finished && Clock::now() < deadline) {
        std::this_thread::yield();
        progress = job.snapshot();
    }
    return progress;
}

std::vector<StepState> statesOf(const InstallProgress& progress) {
    std::vector<StepState> states;
    for (const InstallStep& step : progress.steps) states.push_back(step.state);
    return states;
}

// One-letter names let expected step states read as a row, such as {C, A, P, P}.
constexpr StepState P = StepState::Pending;
constexpr StepState A = StepState::Active;
constexpr StepState C = StepState::Complete;

// Checks that the label drops the build suffix ("1.0.3+build.1" becomes "1.0.3") and that the
// copied file is byte-identical to the served jar.
TEST(InstallJob, SucceedsWithFractionOneAndDone) {
    Fixture f;
    const Release release = releaseFor(f.base, test::sampleJarPath(), 1);
    f.serve({release});
    TempDir target;
    InstallJob job(f.request(release, target / "mods"));
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_FALSE(progress.failed) << progress.message;
    EXPECT_EQ(progress.status, "Done");
    EXPECT_EQ(progress.fraction, 1.0f);
    EXPECT_EQ(progress.message, "");
    EXPECT_EQ(progress.versionLabel, "1.0.3");
    EXPECT_EQ(statesOf(progress), (std::vector<StepState>{C, C, C, C}));
    EXPECT_TRUE(readFile(target / "mods" / release.fileName) == readFile(test::sampleJarPath()));
}

TEST(InstallJob, CancelBeforeTheFirstStepChangesNothing) {
    Fixture f;
    const Release release = releaseFor(f.base, test::sampleJarPath(), 1);
    f.serve({release});
    TempDir target;
    InstallJob job(f.request(release, target / "mods"));
    // Cancelling right after construction stops the job during the first step. That step is left
    // Active, the rest stay Pending, and the mods folder is never created.
    job.cancel();
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.message, "Installation cancelled. Nothing more was changed.");
    EXPECT_EQ(statesOf(progress), (std::vector<StepState>{A, P, P, P}));
    EXPECT_FALSE(fs::exists(target / "mods"));
}

TEST(InstallJob, CancelDuringASlowDownloadStopsTheTransfer) {
    Fixture f(0.05);  // one 64 KiB chunk every 50 ms: the whole jar would take about 16 s
    const Release release = releaseFor(f.base, test::sampleJarPath(), 1);
    f.serve({release});
    TempDir target;
    InstallJob job(f.request(release, target / "mods"));
    const InstallProgress downloading =
        waitFor(job, [](const InstallProgress& p) { return p.steps[1].state == A && p.status.find(" of ") != std::string::npos; });
    ASSERT_FALSE(downloading.finished) << downloading.message;
    EXPECT_TRUE(downloading.status.ends_with(" of 21 MB")) << downloading.status;
    // 0.8/4.7 is the list step's share of the 4.7 total weight. Going past it means some download
    // bytes were counted.
    EXPECT_GT(downloading.fraction, 0.8f / 4.7f);

    job.cancel();
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.message, "Installation cancelled. Nothing more was changed.");
    EXPECT_EQ(statesOf(progress), (std::vector<StepState>{C, A, P, P}));
    // (0.8 + 2.6)/4.7 is where the download step would end. Staying below it shows the transfer
    // stopped part way.
    EXPECT_LT(progress.fraction, (0.8f + 2.6f) / 4.7f);
    EXPECT_FALSE(fs::exists(target / "mods"));
}

TEST(InstallJob, CancelWhileTheLastStepRunsStillEndsDone) {
    // A large jar makes the last step's write long enough to cancel inside it.
    TempDir jars;
    const fs::path big = jars / "halcyon-big.jar";
    // 160u << 20 is 160 MiB of 'j', so the final write takes long enough to cancel inside it.
    writeFile(big, std::string(160u << 20, 'j'));
    Fixture f(0, {big.string()});
    const Release release = releaseFor(f.base, big.string(), 1);
    f.serve({release});
    TempDir target;
    InstallJob job(f.request(release, target / "mods"));
    const InstallProgress last = waitFor(job, [](const InstallProgress& p) { return p.steps[3].state == A; });
    ASSERT_FALSE(last.finished) << last.message;
    // A cancel that arrives while the last step runs does not stop it. The job ends Done with the
    // whole file in place.
    job.cancel();
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_FALSE(progress.failed) << progress.message;
    EXPECT_EQ(progress.status, "Done");
    EXPECT_EQ(fs::file_size(target / "mods" / release.fileName), 160u << 20);
}

// The list carries sequence 2, so the job drops the sequence-1 release it was started with and
// downloads the listed one.
TEST(InstallJob, SwitchesToTheNewerReleaseBeforeDownloading) {
    TempDir jars;
    const fs::path newer = jars / "halcyon-1.0.4.jar";
    writeFile(newer, "a newer jar");
    Fixture f(0, {test::sampleJarPath(), newer.string()});
    const Release started = releaseFor(f.base, test::sampleJarPath(), 1);
    const Release listed = releaseFor(f.base, newer.string(), 2);
    f.serve({started, listed});
    TempDir target;
    InstallJob job(f.request(started, target.path()));
    const InstallProgress progress = waitUntilFinished(job);
    ASSERT_FALSE(progress.failed) << progress.message;
    // Labels and details come from the listed release: "1.0.4+build.2" becomes "1.0.4", with the
    // first 16 digest characters and an ellipsis.
    EXPECT_EQ(progress.steps[1].label, "Download HALCYON 1.0.4");
    EXPECT_EQ(progress.steps[1].detail, "halcyon-1.0.4.jar");
    EXPECT_EQ(progress.steps[2].detail, "SHA-256 " + listed.sha256.substr(0, 16) + "\u2026");
    EXPECT_EQ(progress.versionLabel, "1.0.4");
    // The folder step keeps the text it was built with.
    EXPECT_EQ(progress.steps[3].detail, target.path().string());
    EXPECT_EQ(readFile(target / "halcyon-1.0.4.jar"), "a newer jar");
    // The release the job started with is never written.
    EXPECT_FALSE(fs::exists(target / started.fileName));
}

TEST(InstallJob, SameSequenceAndDigestKeepsTheStartingRelease) {
    Fixture f;
    Release started = releaseFor(f.base, test::sampleJarPath(), 1);
    Release listed = started;
    // The listed entry has the same sequence and digest as the starting one, so the job keeps the
    // starting release and its version text.
    listed.version = "9.9.9";  // other fields may differ: only sequence and digest count
    started.url = f.base + "/artifacts/sha256/" + started.sha256 + "/halcyon-1.0.3.jar";
    f.serve({listed});
    TempDir target;
    InstallJob job(f.request(started, target.path()));
    const InstallProgress progress = waitUntilFinished(job);
    ASSERT_FALSE(progress.failed) << progress.message;
    EXPECT_EQ(progress.steps[1].label, "Download HALCYON 1.0.3");
    EXPECT_EQ(progress.versionLabel, "1.0.3");
}

TEST(InstallJob, AFailingStepStaysActiveWithItsShareOfProgress) {
    Fixture f;
    Release release = releaseFor(f.base, test::sampleJarPath(), 1);
    // The digest is a synthetic string of 64 'c's, while the URL still uses the real digest. The
    // server delivers the jar, and the check step rejects it.
    release.sha256 = std::string(64, 'c');  // served under its real digest, announced with another
    release.url = f.base + "/artifacts/sha256/" + test::sha256OfFile(test::sampleJarPath()) + "/halcyon-1.0.3.jar";
    f.serve({release});
    TempDir target;
    InstallJob job(f.request(release, target.path()));
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.message,
              "The downloaded file doesn't match the release list's checksum, so it wasn't installed. Try again in a "
              "moment.");
    // The failing check step stays Active.
    EXPECT_EQ(statesOf(progress), (std::vector<StepState>{C, C, A, P}));
    // The fraction equals the two completed steps' weight over 4.7, so the Active check step adds
    // nothing.
    EXPECT_FLOAT_EQ(progress.fraction, static_cast<float>((0.8 + 2.6) / 4.7));
    // The target stays empty: a rejected file is not copied.
    EXPECT_TRUE(fs::is_empty(target.path()));
}

TEST(InstallJob, ReleaseListFailuresNameTheirCause) {
    struct Case {
        std::string label;
        std::string list;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"not JSON", "[1,", "The release list can't be used: the release list is not valid JSON."},
        {"no release", "{\"schemaVersion\": 1, \"downloads\": []}",
         "The release list has no version of HALCYON to install right now."},
    };
    for (const Case& c : cases) {
        // Each case gets its own fixture and a server built directly from raw list text. No jars
        // are configured, so the list is the only thing served.
        Fixture f;
        writeFile(f.dir / "downloads.json", c.list);
        test::ReleaseServerOptions options;
        options.port = f.port;
        options.list = (f.dir / "downloads.json").string();
        test::ReleaseServer server(options);
        TempDir target;
        InstallJob job(f.request(releaseFor(f.base, test::sampleJarPath(), 1), target.path()));
        const InstallProgress progress = waitUntilFinished(job);
        EXPECT_EQ(progress.message, c.message) << c.label;
        // Both list failures end in the first step: it stays Active and the rest stay Pending.
        EXPECT_EQ(statesOf(progress), (std::vector<StepState>{A, P, P, P})) << c.label;
    }
}

TEST(InstallJob, MinecraftLauncherWithoutItsProfileListRefusesBeforeAnyStep) {
    // No server is started in this test. The job refuses because the launcher folder lacks its
    // profile list.
    Fixture f;
    TempDir launcher;
    InstallRequest request = f.request(releaseFor(f.base, test::sampleJarPath(), 1), launcher.path());
    request.destination.kind = LauncherKind::MinecraftLauncher;
    InstallJob job(std::move(request));
    const InstallProgress progress = waitUntilFinished(job);
    EXPECT_TRUE(progress.failed);
    EXPECT_EQ(progress.message,
              "The Minecraft Launcher hasn't created its list of installations in this folder yet. Open the launcher "
              "once, close it, and install again. Nothing was changed.");
    // Unlike a cancel, this refusal leaves every step Pending, even the first, and writes nothing
    // into the folder.
    for (const InstallStep& step : progress.steps) EXPECT_EQ(step.state, P);
    EXPECT_TRUE(fs::is_empty(launcher.path()));
}

}  // namespace
}  // namespace halcyon
