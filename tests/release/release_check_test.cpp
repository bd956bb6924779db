// ReleaseCheck against the real loopback release server (and its TLS front).
#include "release/release_check.h"
#include "support/release_lists.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/build_settings.h"
#include "net/http.h"
#include "support/servers.h"

namespace halcyon {
namespace {
using test::ScopedEnv;

using json = nlohmann::ordered_json;
using test::ReleaseServer;
using test::ReleaseServerOptions;
using test::TempDir;
using test::TlsFront;
using Clock = std::chrono::steady_clock;

// The message the tests expect when a list parses but no entry can be used.
constexpr const char* kNoVersion = "no version of HALCYON is available right now";

// Waits (bounded) until the check has published its release outcome.
ReleaseCheckSnapshot outcomeOf(const ReleaseCheck& check) {
    // After 120 s it returns whatever state it has, so a check that hangs fails the caller's state
    // assertion instead of blocking the run.
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    ReleaseCheckSnapshot snap = check.snapshot();
    // Polls every 20 ms.
    while (snap.state == ReleaseCheckState::Checking && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        snap = check.snapshot();
    }
    return snap;
}

// Waits (bounded) until the server has answered a request for path completely.
bool waitForRequest(const ReleaseServer& server, const std::string& path) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        // Matches by prefix, so a request with a query string still counts.
        for (const std::string& seen : server.requests()) {
            if (seen.starts_with(path)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Once the update answer is out, the worker has nothing left but to parse and
// publish; give it a moment and take what it published.
ReleaseCheckSnapshot afterUpdateRequest(const ReleaseCheck& check, const ReleaseServer& server,
                                        const std::string& path) {
    EXPECT_TRUE(waitForRequest(server, path)) << path << " was never requested";
    // A fixed pause, not a signal from the check; the snapshot taken after it is whatever has been
    // published by then.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return check.snapshot();
}

// A valid entry whose address starts with base, which can be the "{base}" placeholder that
// withBase replaces later.
json entry(const std::string& base, const std::string& profileId = "halcyon-default") {
    const std::string sha(64, 'a');
    return json{{"profileId", profileId}, {"channel", "stable"},      {"minecraft", "1.21.11"},
                {"loader", "fabric"},     {"version", "1.0.4"},       {"fileName", "halcyon-1.0.4.jar"},
                {"url", base + "/artifacts/sha256/" + sha + "/halcyon-1.0.4.jar"},
                {"sha256", sha},          {"sizeBytes", 1000},        {"sequence", 2}};
}

ReleaseSource loopbackSource(const std::string& listUrl) {
    ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    source.listUrl = listUrl;
    source.allowLoopback = true;
    return source;
}

class ReleaseCheckTest : public testing::Test {
protected:
    // Runs once for the whole suite, before any check makes a request.
    static void SetUpTestSuite() { net::initialize(); }
    // Each test gets its own temporary directory for the list and update files it writes.
    TempDir dir;
};

// ---- the release outcome --------------------------------------------------------

TEST_F(ReleaseCheckTest, FindsTheListsRelease) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    // The default server serves the sample jar, so its hash and size are what the list entry must
    // carry.
    const std::string sha = test::sha256OfFile(test::sampleJarPath());
    ASSERT_EQ(sha.size(), 64u);

    // An empty update address means no update request is made, as UpdateDocumentOnlyWithAnAddress
    // shows.
    ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")), "");
    const ReleaseCheckSnapshot snap = outcomeOf(check);
    ASSERT_EQ(snap.state, ReleaseCheckState::Found) << snap.message;
    ASSERT_TRUE(snap.release.has_value());
    EXPECT_EQ(snap.message, "");
    EXPECT_EQ(snap.release->profileId, "halcyon-default");
    EXPECT_EQ(snap.release->channel, "stable");
    EXPECT_EQ(snap.release->minecraft, "1.21.11");
    EXPECT_EQ(snap.release->version, "1.0.3");
    EXPECT_EQ(snap.release->fileName, "halcyon-1.0.3.jar");
    EXPECT_EQ(snap.release->sha256, sha);
    EXPECT_EQ(snap.release->sizeBytes, std::filesystem::file_size(test::sampleJarPath()));
    EXPECT_EQ(snap.release->url, server.url("/artifacts/sha256/" + sha + "/halcyon-1.0.3.jar"));
    EXPECT_EQ(snap.release->loaderRequirement, ">=0.16.5");
    EXPECT_EQ(snap.release->sequence, 1u);
    // With no update address, both latest fields stay empty.
    EXPECT_EQ(snap.latestVersion, "");
    EXPECT_EQ(snap.latestUrl, "");
}

TEST_F(ReleaseCheckTest, FindsTheReleaseOverTrustedHttps) {
    HALCYON_REQUIRE_TLS();
    // The front's port goes into the list's addresses, so it is chosen first.
    const std::uint16_t frontPort = test::freeLoopbackPort();
    ReleaseServerOptions options;
    // The server writes this https base, with the front's port, into the list's artifact
    // addresses.
    options.publicBase = "https://releases.halcyon.test:" + std::to_string(frontPort);
    ReleaseServer server(options);
    ASSERT_TRUE(server.running());
    test::TlsFrontOptions frontOptions;
    frontOptions.port = frontPort;
    TlsFront front(server, frontOptions);
    ASSERT_TRUE(front.running());

    ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    source.listUrl = front.url("/v1/downloads.json");
    // The trusted host becomes the test name, so https entries on it pass the host rule.
    source.releaseHost = "releases.halcyon.test";
    ReleaseCheck check(source, "");
    const ReleaseCheckSnapshot snap = outcomeOf(check);
    ASSERT_EQ(snap.state, ReleaseCheckState::Found) << snap.message;
    EXPECT_TRUE(snap.release->url.starts_with(options.publicBase + "/artifacts/sha256/")) << snap.release->url;
}

struct ListCase {
    const char* label;
    std::string document;  // "{base}" stands for the server's own address
    const char* message;
};

// gtest prints the label instead of dumping the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.label; }

std::string withBase(std::string text, const std::string& base) {
    // Replaces every "{base}" (six characters) until none is left.
    for (std::size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, base);
    return text;
}

class ReleaseCheckList : public ReleaseCheckTest, public testing::WithParamInterface<ListCase> {};

TEST_P(ReleaseCheckList, FailsWithTheRightMessage) {
    const ListCase& c = GetParam();
    ReleaseServerOptions options;
    options.list = (dir / "downloads.json").string();
    ReleaseServer server(options);
    ASSERT_TRUE(server.running());
    // server.base() holds the port, which is known only once the server runs, so the file is
    // written afterwards.
    test::writeFile(options.list, withBase(c.document, server.base()));

    ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")), "");
    const ReleaseCheckSnapshot snap = outcomeOf(check);
    EXPECT_EQ(snap.state, ReleaseCheckState::Failed);
    EXPECT_FALSE(snap.release.has_value());
    EXPECT_EQ(snap.message, c.message);
}

json expired(json e) {
    // An expiry far in the past.
    e["expiresAt"] = "2001-01-01T00:00:00Z";
    return e;
}

json onOtherHost(json e) {
    // An http address on a foreign host, which neither the release-host rule nor the loopback rule
    // accepts.
    e["url"] = "http://downloads.example/halcyon-1.0.4.jar";
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseCheckList,
    testing::Values(
        ListCase{"only another profile", test::releaseListText({entry("{base}", "halcyon-other"), entry("{base}", "x")}), kNoVersion},
        ListCase{"only expired entries", test::releaseListText({expired(entry("{base}"))}), kNoVersion},
        ListCase{"only entries from a host that is not trusted", test::releaseListText({onOtherHost(entry("{base}"))}), kNoVersion},
        ListCase{"no entries", test::releaseListText({}), kNoVersion},
        ListCase{"not JSON", "<html>maintenance</html>", "the release list is not valid JSON"},
        ListCase{"unknown schema", R"({"schemaVersion": 2, "downloads": []})",
                 "the release list uses a format this installer does not know (schemaVersion)"},
        ListCase{"downloads not a list", R"({"schemaVersion": 1, "downloads": {}})",
                 "the release list has no downloads"}),
    [](const testing::TestParamInfo<ListCase>& info) {
        // Parameter names may contain only letters, digits and '_'; "not JSON", for example,
        // becomes "not_JSON".
        std::string name = info.param.label;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ReleaseCheckTest, ReportsTheClientsMessage) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    // A free port has nothing listening on it, so the connection is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/v1/downloads.json";
    const struct {
        std::string url;
        std::string message;
    } cases[] = {
        {refused, "couldn't connect to 127.0.0.1"},
        {"https://nothing-here.invalid/v1/downloads.json",
         "couldn't find nothing-here.invalid (check your internet connection or DNS)"},
        {server.url("/status/404"), "127.0.0.1 answered with HTTP 404"},
        {server.url("/close-early"), "couldn't connect to 127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        ReleaseCheck check(loopbackSource(c.url), "");
        const ReleaseCheckSnapshot snap = outcomeOf(check);
        EXPECT_EQ(snap.state, ReleaseCheckState::Failed);
        EXPECT_EQ(snap.message, c.message);
    }
}

// The list is read with a limit of 1 MiB, announced or not.
TEST_F(ReleaseCheckTest, ListLargerThanOneMebibyteFails) {
    ReleaseServerOptions options;
    options.list = (dir / "downloads.json").string();
    ReleaseServer server(options);
    ASSERT_TRUE(server.running());

    // A valid list padded with spaces to exactly the limit, then one byte more.
    std::string document = test::releaseListText({entry(server.base())});
    // Trailing spaces keep the JSON valid and make the body exactly 1048576 bytes.
    document.append(1048576 - document.size(), ' ');
    test::writeFile(options.list, document);
    {
        ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")), "");
        const ReleaseCheckSnapshot snap = outcomeOf(check);
        EXPECT_EQ(snap.state, ReleaseCheckState::Found) << "exactly 1 MiB: " << snap.message;
    }
    // One byte over the limit, which is reported as larger than expected.
    test::writeFile(options.list, document + " ");
    {
        ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")), "");
        const ReleaseCheckSnapshot snap = outcomeOf(check);
        EXPECT_EQ(snap.state, ReleaseCheckState::Failed);
        EXPECT_EQ(snap.message, "the file is larger than expected");
    }
    {
        // An oversized body from the bytes endpoint gives the other message, "more data than
        // expected".
        ReleaseCheck check(loopbackSource(server.url("/bytes/1048577?length=0")), "");
        const ReleaseCheckSnapshot snap = outcomeOf(check);
        EXPECT_EQ(snap.state, ReleaseCheckState::Failed);
        EXPECT_EQ(snap.message, "the server sent more data than expected");
    }
}

// ---- the installer update document ------------------------------------------------

TEST_F(ReleaseCheckTest, UpdateDocumentOnlyWithAnAddress) {
    // Each pass starts its own server, so the request log holds only this pass's requests.
    for (const bool withUpdate : {false, true}) {
        SCOPED_TRACE(withUpdate ? "with an update address" : "without one");
        ReleaseServer server;
        ASSERT_TRUE(server.running());
        {
            ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")),
                               withUpdate ? server.url("/installer/latest.json") : "");
            EXPECT_EQ(outcomeOf(check).state, ReleaseCheckState::Found);
        }  // joined: every request the check makes is done
        std::vector<std::string> expected = {"/v1/downloads.json"};
        if (withUpdate) expected.push_back("/installer/latest.json");
        // Checks the exact order and count: the list first, then the update document only when an
        // address was given.
        EXPECT_EQ(server.requests(), expected);
    }
}

struct UpdateCase {
    const char* label;
    std::string path;      // update document address on the test server
    std::string document;  // served at /installer/latest.json when not empty
    const char* latestVersion;
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.label; }

class ReleaseCheckUpdate : public ReleaseCheckTest, public testing::WithParamInterface<UpdateCase> {};

// On the loopback server the update addresses are never acceptable (the
// download host must be the release host over https), so no address is kept.
TEST_P(ReleaseCheckUpdate, NeverDisturbsTheRelease) {
    const UpdateCase& c = GetParam();
    ReleaseServerOptions options;
    // Without a document the server serves its default update, which the last case expects to read
    // as "0.1.3".
    if (!c.document.empty()) {
        options.update = (dir / "latest.json").string();
        test::writeFile(options.update, c.document);
    }
    ReleaseServer server(options);
    ASSERT_TRUE(server.running());

    ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")), server.url(c.path));
    ASSERT_EQ(outcomeOf(check).state, ReleaseCheckState::Found);
    // Waits until the update request has been served and then reads the snapshot.
    const ReleaseCheckSnapshot snap = afterUpdateRequest(check, server, c.path);
    EXPECT_EQ(snap.state, ReleaseCheckState::Found);
    EXPECT_TRUE(snap.release.has_value());
    EXPECT_EQ(snap.message, "");
    // The version is kept even when its address is dropped; the http case, for example, gives
    // "0.2.0" with an empty latestUrl.
    EXPECT_EQ(snap.latestVersion, c.latestVersion);
    EXPECT_EQ(snap.latestUrl, "");
}

// The document's only address uses http on the release host, so the version survives but the
// address fails the https rule.
const std::string kHttpUpdate =
    R"({"version": "0.2.0", "files": {"windows": {"url": "http://)" + std::string(settings::releaseHost) +
    R"(/installer/halcyon-installer-0.2.0.exe"}}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseCheckUpdate,
    testing::Values(UpdateCase{"missing document", "/status/404", "", ""},
                    UpdateCase{"server error", "/status/500", "", ""},
                    UpdateCase{"not JSON", "/installer/latest.json", "{version: 0.2.0}", ""},
                    UpdateCase{"no version", "/installer/latest.json", R"({"files": {}})", ""},
                    UpdateCase{"too large", "/bytes/1048577?length=0", "", ""},
                    UpdateCase{"newer but over http", "/installer/latest.json", kHttpUpdate, "0.2.0"},
                    UpdateCase{"loopback address of the default document", "/installer/latest.json", "", "0.1.3"}),
    [](const testing::TestParamInfo<UpdateCase>& info) {
        std::string name = info.param.label;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ReleaseCheckTest, UnreachableUpdateIsSilent) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    // The update address points at a port with nothing listening, while the list is served
    // normally.
    ReleaseCheck check(loopbackSource(server.url("/v1/downloads.json")),
                       "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/installer/latest.json");
    ASSERT_EQ(outcomeOf(check).state, ReleaseCheckState::Found);
    // Leaves time for a late update failure to change the published state.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const ReleaseCheckSnapshot snap = check.snapshot();
    EXPECT_EQ(snap.state, ReleaseCheckState::Found);
    EXPECT_EQ(snap.latestVersion, "");
    EXPECT_EQ(snap.latestUrl, "");
}

// The program's own release host (a reserved name that resolves nowhere) is
// reached through a loopback proxy, the way a player's system proxy would be
// used, that tunnels every connection to the TLS front. So the default list
// address, the default trusted host and an update on that host are all real.
TEST_F(ReleaseCheckTest, PublishesANewerInstallerOnTheReleaseHost) {
    HALCYON_REQUIRE_TLS();
#ifdef _WIN32
    GTEST_SKIP() << "WinHTTP takes the proxy from the system's settings, not from the environment";
#endif
    const std::string host = settings::releaseHost;
    const std::string installer = "https://" + host + "/installer/halcyon-installer-0.2.0.exe";
    // The Linux address has no file extension, which shows the address is taken as given.
    const std::string linuxInstaller = "https://" + host + "/installer/linux";
    ReleaseServerOptions options;
    options.publicBase = "https://" + host;
    options.update = (dir / "latest.json").string();
    test::writeFile(options.update, json{{"version", "0.2.0"},
                                         {"files",
                                          {{"windows", {{"url", installer}}},
                                           {"linux", {{"url", linuxInstaller}}}}}}
                                         .dump());
    ReleaseServer server(options);
    ASSERT_TRUE(server.running());
    test::TlsFrontOptions frontOptions;
    // The extra name lets the front present a certificate for the release host.
    frontOptions.extraNames = {host};
    TlsFront front(server, frontOptions);
    ASSERT_TRUE(front.running());
    ReleaseServerOptions proxyOptions;
    // The proxy serves no jars and tunnels every connection to the TLS front.
    proxyOptions.jars = {};
    proxyOptions.connectTo = "127.0.0.1:" + std::to_string(front.port());
    ReleaseServer proxy(proxyOptions);
    ASSERT_TRUE(proxy.running());

    // https_proxy points at the loopback proxy; the other proxy variables are given nullptr, so
    // none of the runner's own settings can reroute or bypass it.
    const ScopedEnv httpsProxy("https_proxy", proxy.base().c_str());
    const ScopedEnv httpsProxyUpper("HTTPS_PROXY", nullptr);
    const ScopedEnv noProxy("no_proxy", nullptr);
    const ScopedEnv noProxyUpper("NO_PROXY", nullptr);
    const ScopedEnv allProxy("ALL_PROXY", nullptr);
    const ScopedEnv allProxyLower("all_proxy", nullptr);

    const ReleaseSource source = defaultReleaseSource(settings::releaseHost);
    // Confirms that the default source really targets the release host over https.
    ASSERT_EQ(source.listUrl, "https://" + host + "/v1/downloads.json");
    ReleaseCheck check(source, "https://" + host + "/installer/latest.json");
    const ReleaseCheckSnapshot found = outcomeOf(check);
    ASSERT_EQ(found.state, ReleaseCheckState::Found) << found.message;
    EXPECT_TRUE(found.release->url.starts_with("https://" + host + "/artifacts/sha256/"));
    const ReleaseCheckSnapshot snap = afterUpdateRequest(check, server, "/installer/latest.json");
    EXPECT_EQ(snap.latestVersion, "0.2.0");
#ifdef _WIN32
    // Each platform keeps its own installer address from the document.
    EXPECT_EQ(snap.latestUrl, installer);
#else
    EXPECT_EQ(snap.latestUrl, linuxInstaller);
#endif
}

// ---- stopping ----------------------------------------------------------------------

TEST_F(ReleaseCheckTest, DestroyingStopsADripWithinAChunk) {
    ReleaseServer server;
    ASSERT_TRUE(server.running());
    // 1000 chunks of 1000 bytes, one every 0.1 s: well over a minute in all.
    const std::string path = "/drip/1000000?chunk=1000&interval=0.1";
    auto check = std::make_unique<ReleaseCheck>(loopbackSource(server.url(path)), server.url("/installer/latest.json"));
    // After one second only about ten of the 1000 chunks have arrived, so the list is still
    // downloading.
    std::this_thread::sleep_for(std::chrono::seconds(1));  // let the body start
    ASSERT_EQ(check->snapshot().state, ReleaseCheckState::Checking);

    const auto start = Clock::now();
    // The destructor has to cancel the running download.
    check.reset();
    const auto took = Clock::now() - start;
    // The whole drip takes about 100 s (1000 chunks at 0.1 s), so finishing under 30 s shows the
    // download was cut short.
    EXPECT_LT(took, std::chrono::seconds(30)) << "the destructor waited for the whole list";
    // Cancelled during the list, the check never asked for the update document.
    for (const std::string& seen : server.requests()) EXPECT_FALSE(seen.starts_with("/installer/")) << seen;
}

}  // namespace
}  // namespace halcyon
