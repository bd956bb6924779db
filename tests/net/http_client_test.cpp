// The HTTP client against the real loopback release server and its nginx TLS
// front: limits, callbacks, failure texts and the user agent.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/http.h"
#include "support/servers.h"

namespace halcyon {
namespace {

using test::ReleaseServer;
using test::TlsFront;

// The maxBytes for most body cases, and the size the limit cases send or exceed by one byte.
constexpr std::uint64_t kLimit = 200000;  // a few chunks
// The name the TLS front answers under, used both in URLs and in expected messages.
const std::string kTlsHost = TlsFront::hostName();

// What the release server's /bytes/ and /drip/ endpoints send: byte i is i % 251.
std::string pattern(std::size_t size) {
    std::string out(size, '\0');
    // pattern(n) is a prefix of pattern(m) for n < m, so any truncated body can be checked against
    // pattern of its own length.
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>(i % 251);
    return out;
}

// Watches one request through its callbacks.
struct Recorder {
    std::string body;
    std::vector<std::size_t> chunks;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    int cancelAt = 0;  // the cancel question number (from 1) that answers true
    int refuseAt = 0;  // the chunk number (from 1) the sink refuses
    int asked = 0;

    net::Options options(std::uint64_t maxBytes = 16777216) {
        net::Options o;
        o.maxBytes = maxBytes;
        // Each question increments asked, which tests then read as a count. The answer is true
        // only on question number cancelAt, and with cancelAt 0 never, since asked starts at 0 and
        // the first question makes it 1.
        o.cancelled = [this] { return ++asked == cancelAt; };
        o.progress = [this](std::uint64_t received, std::uint64_t total) { progress.emplace_back(received, total); };
        return o;
    }

    net::Sink sink() {
        return [this](const char* data, std::size_t size) {
            // The refusal comes before recording, so a refused chunk is missing from chunks and
            // body. refuseAt 0 never matches because chunks.size() + 1 is at least 1.
            if (static_cast<int>(chunks.size()) + 1 == refuseAt) return false;
            chunks.push_back(size);
            body.append(data, size);
            return true;
        };
    }

    net::Result fetch(const std::string& url, std::uint64_t maxBytes = 16777216) {
        // A fresh options object and sink per fetch, both bound to this recorder, which must
        // outlive the call.
        return net::fetch(url, options(maxBytes), sink());
    }
};

// Runs a request of the test body with the default user agent restored after.
struct AgentGuard {
    // The destructor resets the process-wide agent even when an ASSERT returns early, so later
    // tests see the default again.
    ~AgentGuard() { net::setUserAgent("HalcyonInstaller"); }
};

class HttpClient : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // net::initialize runs once, before the one server shared by every test in the suite.
        net::initialize();
        server = std::make_unique<ReleaseServer>();
    }
    static void TearDownTestSuite() { server.reset(); }
    // Each test fails at once when the shared server is not running.
    void SetUp() override { ASSERT_TRUE(server->running()); }

    static std::unique_ptr<ReleaseServer> server;
};

std::unique_ptr<ReleaseServer> HttpClient::server;

// ---- bodies, limits and broken transfers, over plain HTTP and through TLS ----

enum class Transport { Plain, Tls };

struct BodyCase {
    const char* label;
    std::string path;
    std::uint64_t maxBytes;
    const char* message;  // "" for success; "{host}" stands for the host name
    std::uint64_t minSeen;  // bytes the sink must have taken at least...
    std::uint64_t maxSeen;  // ...and at most
};

void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.label; }

const std::string kLimitText = std::to_string(kLimit);
const std::string kOverText = std::to_string(kLimit + 1);

// "one over, no Content-Length" sends 200001 bytes. The chunk that would pass the limit, at most
// 65536 bytes, is withheld, so the sink keeps between 200001 - 65536 = 134465 and 200000 bytes. An
// announced length over the limit fails before any byte reaches the sink, even when only the limit
// is actually sent.
const BodyCase kBodyCases[] = {
    {"limit, no Content-Length", "/bytes/" + kLimitText + "?length=0", kLimit, "", kLimit, kLimit},
    {"limit, with Content-Length", "/bytes/" + kLimitText, kLimit, "", kLimit, kLimit},
    // The earlier chunks reached the sink; only the last one, at most 65536 bytes, did not.
    {"one over, no Content-Length", "/bytes/" + kOverText + "?length=0", kLimit,
     "the server sent more data than expected", kLimit + 1 - 65536, kLimit},
    {"one over, announced", "/bytes/" + kOverText, kLimit, "the file is larger than expected", 0, 0},
    {"announced one over, sends the limit", "/bytes/" + kLimitText + "?announce=" + kOverText, kLimit,
     "the file is larger than expected", 0, 0},
    {"empty body", "/bytes/0", kLimit, "", 0, 0},
    {"empty body, no Content-Length", "/bytes/0?length=0", kLimit, "", 0, 0},
    {"large body in many chunks", "/bytes/1000000", 1000000, "", 1000000, 1000000},
    {"closed before the announced end", "/close-early", kLimit, "couldn't connect to {host}", 0, 1000},
    {"announces twice what it sends", "/bytes/10?announce=20", kLimit, "couldn't connect to {host}", 0, 10},
};

class HttpBody : public HttpClient, public testing::WithParamInterface<std::tuple<BodyCase, Transport>> {
protected:
    static void SetUpTestSuite() {
        HttpClient::SetUpTestSuite();
        // front is built only when TlsFront reports no reason it is unavailable, so it may be null
        // in the TLS cases.
        if (TlsFront::unavailableReason().empty()) front = std::make_unique<TlsFront>(*server);
    }
    static void TearDownTestSuite() {
        // The front is reset before the server it was built from.
        front.reset();
        HttpClient::TearDownTestSuite();
    }
    static std::unique_ptr<TlsFront> front;
};

std::unique_ptr<TlsFront> HttpBody::front;

TEST_P(HttpBody, DeliversOrStopsWithTheRightText) {
    const auto& [c, transport] = GetParam();
    std::string host = "127.0.0.1";
    std::string url = server->url(c.path);
    if (transport == Transport::Tls) {
        HALCYON_REQUIRE_TLS();
        ASSERT_TRUE(front && front->running());
        host = kTlsHost;
        url = front->url(c.path, host);
    }
    std::string message = c.message;
    // "{host}" is 6 characters; it becomes either the loopback address or kTlsHost.
    if (const std::size_t at = message.find("{host}"); at != std::string::npos) message.replace(at, 6, host);

    Recorder r;
    const net::Result result = r.fetch(url, c.maxBytes);
    EXPECT_EQ(result.message, message);
    // ok is true exactly when no failure text is expected.
    EXPECT_EQ(result.ok, message.empty());
    // The status stays 200 even when the body fails part-way, because the answer itself was 200.
    EXPECT_EQ(result.status, 200);
    EXPECT_GE(r.body.size(), c.minSeen);
    EXPECT_LE(r.body.size(), c.maxSeen);
    // Comparing against pattern of the received length checks every byte without knowing where the
    // transfer stopped.
    EXPECT_TRUE(r.body == pattern(r.body.size())) << "the sink got other bytes than were sent";
    for (std::size_t size : r.chunks) EXPECT_LE(size, 65536u);
    // Progress is reported once per chunk taken, never for a refused or withheld one.
    EXPECT_EQ(r.progress.size(), r.chunks.size()) << "one progress call per chunk taken";
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpBody,
                         testing::Combine(testing::ValuesIn(kBodyCases),
                                          testing::Values(Transport::Plain, Transport::Tls)),
                         [](const testing::TestParamInfo<HttpBody::ParamType>& info) {
                             std::string name = std::get<0>(info.param).label;
                             for (char& ch : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // the spaces and commas in labels become '_'.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name + (std::get<1>(info.param) == Transport::Tls ? "_Tls" : "_Plain");
                         });

// ---- statuses ---------------------------------------------------------------

class HttpStatus : public HttpClient, public testing::WithParamInterface<int> {};

TEST_P(HttpStatus, OtherThan200IsNamedAndNoBodyIsRead) {
    const int status = GetParam();
    Recorder r;
    const net::Result result = r.fetch(server->url("/status/" + std::to_string(status)));
    EXPECT_FALSE(result.ok);
    // Under Wine a 302 with no Location header is a connection error with no status, instead of a
    // final answer.
    if (status == 302 && test::runningUnderWine()) {
        // Wine's WinHTTP fails a redirect without Location (ERROR_WINHTTP_HEADER_NOT_FOUND) instead of handing it back.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.message, "the connection to 127.0.0.1 failed (error 12150)");
    } else {
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.message, "127.0.0.1 answered with HTTP " + std::to_string(status));
    }
    // A non-200 answer is rejected before the body loop: no chunk, no progress, and cancelled is
    // never asked.
    EXPECT_TRUE(r.chunks.empty());
    EXPECT_EQ(r.asked, 0);
    EXPECT_TRUE(r.progress.empty());
}

// 302 without a Location header cannot be followed, so it is the final answer.
INSTANTIATE_TEST_SUITE_P(Codes, HttpStatus, testing::Values(404, 500, 503, 204, 302));

TEST_F(HttpClient, GetTextEmptiesOutFirst) {
    std::string out = "left over";
    // getText must clear out even when the body is empty.
    const net::Result empty = net::getText(server->url("/bytes/0"), out);
    EXPECT_TRUE(empty.ok) << empty.message;
    EXPECT_EQ(out, "");

    out = "left over";
    const net::Result some = net::getText(server->url("/bytes/300"), out);
    EXPECT_TRUE(some.ok) << some.message;
    EXPECT_EQ(out, pattern(300));
}

// ---- callbacks ----------------------------------------------------------------

// A body in pieces larger than a chunk, a moment apart: at least four chunks
// whether a read returns what has arrived (libcurl) or waits for a full
// buffer (Wine's WinHttpReadData).
constexpr std::uint64_t kDripBytes = 200000;
const std::string kDrip = "/drip/" + std::to_string(kDripBytes) + "?chunk=70000&interval=0.05";

TEST_F(HttpClient, ProgressReportsTheTotalOrZero) {
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with Content-Length" : "without Content-Length");
        Recorder r;
        // The same 300000 bytes with and without a Content-Length header; the total reported in
        // progress must follow.
        const net::Result result = r.fetch(server->url(announced ? "/bytes/300000" : "/bytes/300000?length=0"));
        ASSERT_TRUE(result.ok) << result.message;
        ASSERT_FALSE(r.progress.empty());
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < r.progress.size(); ++i) {
            sum += r.chunks[i];
            // first is the running sum of the chunks so far; second is the announced total, or 0
            // when none was announced.
            EXPECT_EQ(r.progress[i].first, sum);
            EXPECT_EQ(r.progress[i].second, announced ? 300000u : 0u);
        }
        EXPECT_EQ(sum, 300000u);
        // cancelled is asked exactly once before each chunk.
        EXPECT_EQ(r.asked, static_cast<int>(r.chunks.size())) << "asked once before each chunk";
    }
}

TEST_F(HttpClient, CancelStopsBeforeTheChunkIsHandled) {
    // With at 1 the client stops before any chunk; with at 3, two chunks are handled before the
    // third question stops it.
    for (const int at : {1, 3}) {
        SCOPED_TRACE("cancelled when asked for the time number " + std::to_string(at));
        Recorder r;
        r.cancelAt = at;
        const net::Result result = r.fetch(server->url(kDrip));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "cancelled");
        // The status stays 200, because cancelling happens after the answer was accepted.
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(r.chunks.size(), static_cast<std::size_t>(at - 1));
        EXPECT_EQ(r.progress.size(), static_cast<std::size_t>(at - 1));
    }
}

TEST_F(HttpClient, SinkRefusingTheSecondChunkStops) {
    Recorder r;
    // The first chunk is taken and the second refused.
    r.refuseAt = 2;
    const net::Result result = r.fetch(server->url(kDrip));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "the download could not be saved");
    ASSERT_EQ(r.chunks.size(), 1u);
    ASSERT_EQ(r.progress.size(), 1u);
    EXPECT_EQ(r.progress[0].first, r.chunks[0]);
    // The progress total equals kDripBytes, so the drip endpoint announces its length.
    EXPECT_EQ(r.progress[0].second, kDripBytes);
}

// ---- connection failures --------------------------------------------------------

TEST_F(HttpClient, UnresolvableName) {
    Recorder r;
    // The .invalid top-level name is reserved and never resolves.
    const net::Result result = r.fetch("https://nothing-here.invalid/v1/downloads.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.message, "couldn't find nothing-here.invalid (check your internet connection or DNS)");
}

TEST_F(HttpClient, RefusedConnection) {
    // A port with nothing listening on it gives a refused connection; 0 means no such port was
    // found.
    const std::uint16_t port = test::freeLoopbackPort();
    ASSERT_NE(port, 0);
    Recorder r;
    const net::Result result = r.fetch("http://127.0.0.1:" + std::to_string(port) + "/");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.message, "couldn't connect to 127.0.0.1");
}

TEST_F(HttpClient, ReplyThatIsNotHttpNamesTheCode) {
    Recorder r;
    const net::Result result = r.fetch(server->url("/garbage"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    // Only the frame of the message is checked, because the error number depends on the HTTP
    // backend.
    EXPECT_TRUE(result.message.starts_with("the connection to 127.0.0.1 failed (error ")) << result.message;
    EXPECT_TRUE(result.message.ends_with(")")) << result.message;
}

// One request waits out the whole minute without data.
TEST_F(HttpClient, StalledResponseTimesOut) {
    Recorder r;
    // The stall endpoint answers nothing, so only the client's receive time-out ends the request.
    const net::Result result = r.fetch(server->url("/stall"));
    EXPECT_FALSE(result.ok);
    // Wine's WinHTTP reports the receive time-out with the socket's code (WSAETIMEDOUT), not 12002.
    EXPECT_EQ(result.message, test::runningUnderWine() ? "the connection to 127.0.0.1 failed (error 10060)"
                                                       : "127.0.0.1 took too long to answer");
    EXPECT_TRUE(r.chunks.empty());
}

// ---- addresses that never reach the network -------------------------------------

TEST_F(HttpClient, InvalidAddressMakesNoConnection) {
    // A listener of our own: any connection attempt would show up in its queue.
    test::LoopbackListener listener;
    ASSERT_TRUE(listener.listening());
    const std::string port = std::to_string(listener.port());

    // User info in either scheme, schemes other than http and https, a missing scheme and the
    // empty string are all rejected before any connection is made.
    for (const std::string& url : {"http://user@127.0.0.1:" + port + "/", "https://a:b@127.0.0.1:" + port + "/",
                                  "ftp://127.0.0.1:" + port + "/", std::string("file:///etc/hostname"),
                                  "gopher://127.0.0.1:" + port + "/", "127.0.0.1:" + port, std::string()}) {
        SCOPED_TRACE(url);
        Recorder r;
        const net::Result result = r.fetch(url);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.message, "invalid address");
        EXPECT_EQ(r.asked, 0);
        EXPECT_TRUE(r.chunks.empty());
    }
    // A zero wait returns -1 when nothing is queued, which means no URL above reached the
    // listener.
    const std::intptr_t connection = listener.accept(std::chrono::milliseconds(0));
    EXPECT_EQ(connection, -1) << "a connection was made";
    test::closeSocket(connection);
}

// ---- user agent -------------------------------------------------------------------

TEST_F(HttpClient, SendsTheProcessWideUserAgent) {
    AgentGuard guard;
    std::string out;
    // The /agent endpoint echoes the request's user agent; the default is "HalcyonInstaller".
    ASSERT_TRUE(net::getText(server->url("/agent"), out).ok);
    EXPECT_EQ(out, "HalcyonInstaller");

    // setUserAgent changes the agent for every later request in the process, which is why the
    // guard restores it.
    net::setUserAgent("HalcyonInstaller/0.1.3 (+https://halcyon.example)");
    ASSERT_TRUE(net::getText(server->url("/agent"), out).ok);
    EXPECT_EQ(out, "HalcyonInstaller/0.1.3 (+https://halcyon.example)");
}

// ---- redirects ----------------------------------------------------------------------

TEST_F(HttpClient, FollowsPlainRedirects) {
    std::string out;
    const net::Result result = net::getText(server->url("/redirect?to=/bytes/100"), out);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(out, pattern(100));

    // A redirect to a 404 reports the final status, still under the loopback host.
    const net::Result missing = net::getText(server->url("/redirect?to=/status/404"), out);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.message, "127.0.0.1 answered with HTTP 404");
}

// ---- HTTPS ----------------------------------------------------------------------------

TEST_F(HttpClient, TrustedHttpsThroughTheFront) {
    HALCYON_REQUIRE_TLS();
    TlsFront front(*server);
    ASSERT_TRUE(front.running());
    std::string direct;
    // Fetched directly from the server, as the reference for what the front must pass through.
    ASSERT_TRUE(net::getText(server->url("/v1/downloads.json"), direct).ok);
    // The front's certificate must match each of these names, both the DNS names and the address.
    for (const std::string& host : {kTlsHost, std::string("localhost"), std::string("127.0.0.1")}) {
        SCOPED_TRACE(host);
        // Wine's WinHTTP matches only DNS names in certificates, never IP addresses.
        if (host == "127.0.0.1" && test::runningUnderWine()) continue;
        std::string out;
        const net::Result result = net::getText(front.url("/v1/downloads.json", host), out);
        EXPECT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(out, direct);
    }
    AgentGuard guard;
    net::setUserAgent("HalcyonInstaller/0.1.3 (+https://halcyon.example)");
    std::string agent;
    // The agent set above also reaches the server through TLS.
    ASSERT_TRUE(net::getText(front.url("/agent"), agent).ok);
    EXPECT_EQ(agent, "HalcyonInstaller/0.1.3 (+https://halcyon.example)");
}

TEST_F(HttpClient, UntrustedCertificateFails) {
    HALCYON_REQUIRE_TLS();
    test::TlsFrontOptions options;
    // The untrusted option makes the front use a certificate the client does not trust, so the
    // handshake must fail before any body is read.
    options.untrusted = true;
    TlsFront front(*server, options);
    ASSERT_TRUE(front.running());
    Recorder r;
    const net::Result result = r.fetch(front.url("/v1/downloads.json"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 0);
    // Wine's WinHTTP reports an untrusted certificate as a secure channel error (12157), not 12175.
    EXPECT_EQ(result.message, test::runningUnderWine() ? "the connection to " + kTlsHost + " failed (error 12157)"
                                                       : "the secure connection to " + kTlsHost + " failed");
    EXPECT_TRUE(r.chunks.empty());
}

TEST_F(HttpClient, RedirectFromHttpsToHttpIsRefused) {
    HALCYON_REQUIRE_TLS();
    TlsFront front(*server);
    ASSERT_TRUE(front.running());
    Recorder r;
    // The HTTPS front redirects to a plain-HTTP URL, a downgrade. Outside Wine the client hands
    // the 302 back instead of following it.
    const net::Result result = r.fetch(front.url("/redirect?to=" + server->url("/bytes/100")));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(r.chunks.empty()) << "the plain-HTTP body was read";
    if (test::runningUnderWine()) {
        // Wine's WinHTTP fails the request (ERROR_WINHTTP_REDIRECT_FAILED) instead of handing back the 302.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.message, "the connection to " + kTlsHost + " failed (error 12156)");
    } else {
        EXPECT_EQ(result.status, 302);
        EXPECT_EQ(result.message, kTlsHost + " answered with HTTP 302");
    }

    // Upwards is fine.
    std::string out;
    // The reverse, from plain HTTP up to the HTTPS front, is followed and delivers the body.
    const net::Result up = net::getText(server->url("/redirect?to=" + front.url("/bytes/100")), out);
    EXPECT_TRUE(up.ok) << up.message;
    EXPECT_EQ(out, pattern(100));
}

}  // namespace
}  // namespace halcyon
