// The real servers the tests talk to, all on 127.0.0.1: the release server
// (tests/servers/release_server.py) and an nginx TLS front for it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/loopback.h"
#include "support/test_support.h"

namespace halcyon::test {

struct ReleaseServerOptions {
    std::vector<std::string> jars{sampleJarPath()};  // each served under its own SHA-256
    std::string list;        // file served as /v1/downloads.json instead of the default list
    std::string update;      // file served as /installer/latest.json instead of the default
    std::string publicBase;  // base address written into the default documents
    std::uint16_t port = 0;  // 0 picks a free port
    double jarDelay = 0;     // seconds between 64 KiB chunks of /artifacts/ files
    std::string connectTo;   // "127.0.0.1:<port>": act as a proxy tunnelling CONNECT there
};

class ReleaseServer {
public:
    // Starts at once; a failure to start is reported to GoogleTest and leaves running() false.
    explicit ReleaseServer(ReleaseServerOptions options = {});
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    bool running() const { return listening != 0; }
    std::uint16_t port() const { return listening; }
    std::string base() const;                        // http://127.0.0.1:<port>
    std::string url(const std::string& path) const;  // base() + path
    // Paths (with query) this server has answered completely, in order.
    std::vector<std::string> requests() const;

private:
    ChildProcess child;
    std::uint16_t listening = 0;
};

struct TlsFrontOptions {
    std::uint16_t port = 0;   // 0 picks a free port; 443 serves the default https address
    bool untrusted = false;   // a self-signed certificate instead of one from the test CA
    std::vector<std::string> extraNames;  // DNS names besides localhost and releases.halcyon.test
};

// nginx terminating TLS on 127.0.0.1 and passing every request, unbuffered,
// to a ReleaseServer.
class TlsFront {
public:
    // Empty when HTTPS servers can run here, else the reason they cannot.
    static std::string unavailableReason();
    // The name the certificates hold that reaches 127.0.0.1 here: the test
    // release host where it resolves (inside the build root), else localhost.
    static std::string hostName();

    explicit TlsFront(const ReleaseServer& backend, TlsFrontOptions options = {});
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    bool running() const { return listening != 0; }
    std::uint16_t port() const { return listening; }
    // https://<host>[:port]<path>, the port left out when it is 443.
    std::string url(const std::string& path) const { return url(path, hostName()); }
    std::string url(const std::string& path, const std::string& host) const;

private:
    bool makeCertificate(const TlsFrontOptions& options, std::string& error);
    bool launch(std::uint16_t port, std::uint16_t backendPort, std::string& error);

    TempDir dir;
    ChildProcess child;
    std::uint16_t listening = 0;
};

// The release server where the test build looks without --manifest-url:
// https on port 443 of its release host, its documents naming that address.
struct DefaultReleaseHost {
    explicit DefaultReleaseHost(ReleaseServerOptions options = {});
    ReleaseServer backend;
    TlsFront tls;
};

// For tests that need HTTPS: skips with the reason when the test CA is missing.
#define HALCYON_REQUIRE_TLS()                                                          \
    do {                                                                               \
        if (const std::string why = ::halcyon::test::TlsFront::unavailableReason(); \
            !why.empty())                                                              \
            GTEST_SKIP() << why;                                                       \
    } while (false)

}  // namespace halcyon::test
