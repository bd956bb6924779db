/*
 * Starts the servers tests talk to: the Python release server as a child process, and an nginx TLS
 * front that proxies to it. ReleaseServer learns its port from a "PORT " line the script prints.
 * TlsFront checks that a test CA, nginx and openssl exist, trusts the CA, makes a certificate with
 * openssl, writes an nginx config proxying to the backend's port, and waits for nginx's pid file
 * and port. When HALCYON_HOST_BUILDROOT is set, nginx and openssl run from that root through its
 * own loader. DefaultReleaseHost puts both together on port 443, with documents naming the https
 * release host.
 */
#include "support/servers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "net/http.h"
#include "support/trust.h"

namespace halcyon::test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The build root as the machine running the tests sees it: "" inside it; the
// Windows tests under Wine run outside it and are told where it is.
std::string buildRoot() {
    const char* root = std::getenv("HALCYON_HOST_BUILDROOT");
    return root != nullptr ? root : "";
}

// With no build root set this is "/etc/halcyon-test-ca".
fs::path caDir() { return buildRoot() + "/etc/halcyon-test-ca"; }

// A program of the build root, run through the root's own loader and
// libraries when the tests run outside it.
std::vector<std::string> rootProgram(const std::string& path) {
    const std::string root = buildRoot();
    if (root.empty()) return {path};
    // E.g. root "/r" and path "/usr/bin/openssl" give the root's dynamic loader, "--library-path
    // /r/usr/lib/x86_64-linux-gnu:/r/lib/x86_64-linux-gnu" and "/r/usr/bin/openssl", so the
    // program uses the root's libraries instead of the machine's.
    return {root + "/lib64/ld-linux-x86-64.so.2", "--library-path",
            root + "/usr/lib/x86_64-linux-gnu:" + root + "/lib/x86_64-linux-gnu", root + path};
}

const char* const kNginx = "/usr/sbin/nginx";
const char* const kOpenssl = "/usr/bin/openssl";

std::string pidFileOf(const fs::path& path) {
    std::string text = readFile(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

bool runOpenssl(const std::vector<std::string>& arguments, std::string& error) {
    std::vector<std::string> argv = rootProgram(kOpenssl);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const ProcessResult result = runProcess(argv, std::chrono::seconds(60));
    if (result.exitCode == 0) return true;
    // arguments[0] is the openssl subcommand ("req" or "x509"), so it must not be empty.
    error = "openssl " + arguments[0] + " failed: " + result.err;
    return false;
}

}  // namespace

// ---- ReleaseServer ----------------------------------------------------------

ReleaseServer::ReleaseServer(ReleaseServerOptions options) {
    // Paths go through hostPath because Python runs on the machine Wine runs on; publicBase and
    // connectTo are addresses, not paths, and pass unchanged.
    std::vector<std::string> argv = {HALCYON_PYTHON, hostPath(sourceDir() / "tests/servers/release_server.py"),
                                     "--port", std::to_string(options.port)};
    for (const std::string& jar : options.jars) argv.insert(argv.end(), {"--jar", hostPath(jar)});
    if (!options.list.empty()) argv.insert(argv.end(), {"--list", hostPath(options.list)});
    if (!options.update.empty()) argv.insert(argv.end(), {"--update", hostPath(options.update)});
    if (!options.publicBase.empty()) argv.insert(argv.end(), {"--public-base", options.publicBase});
    if (options.jarDelay > 0) argv.insert(argv.end(), {"--jar-delay", std::to_string(options.jarDelay)});
    if (!options.connectTo.empty()) argv.insert(argv.end(), {"--connect-to", options.connectTo});

    // start returns the rest of the ready line, e.g. "PORT 41234" gives "41234"; "" on timeout.
    const std::string port = child.start(argv, "PORT ", std::chrono::seconds(30));
    const int value = port.empty() ? 0 : std::atoi(port.c_str());
    // Anything outside 1..65535 is a failed start; listening stays 0, so running() is false, and
    // the test fails without throwing.
    if (value <= 0 || value > 65535) {
        ADD_FAILURE() << "the release server did not start (" << argv[1] << ")";
        return;
    }
    listening = static_cast<std::uint16_t>(value);
}

std::string ReleaseServer::base() const { return "http://127.0.0.1:" + std::to_string(listening); }

std::string ReleaseServer::url(const std::string& path) const { return base() + path; }

std::vector<std::string> ReleaseServer::requests() const {
    std::string text;
    std::vector<std::string> lines;
    if (!net::getText(url("/log"), text).ok) {
        ADD_FAILURE() << "the release server's log could not be read";
        return lines;
    }
    // Only lines ended by '\n' are taken, e.g. "/a\n/b\n" gives {"/a", "/b"}; a trailing piece
    // without a newline is dropped.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// ---- TlsFront ---------------------------------------------------------------

std::string TlsFront::unavailableReason() {
    std::error_code error;
    // The error_code overloads keep fs::exists from throwing, so an unreadable path counts as
    // missing; checks run in order and the first missing piece is the reason.
    if (!fs::exists(caDir() / "ca.key", error) || !fs::exists(caDir() / "ca.crt", error)) {
        return "no test certificate authority at " + caDir().generic_string() +
               " (HTTPS tests run inside the build root the scripts create, or are told where it is by"
               " HALCYON_HOST_BUILDROOT)";
    }
    if (!fs::exists(buildRoot() + kNginx, error)) return "nginx is not installed at " + buildRoot() + kNginx;
    if (!fs::exists(buildRoot() + kOpenssl, error)) return "openssl is not installed at " + buildRoot() + kOpenssl;
    return "";
}

std::string TlsFront::hostName() {
    // Resolved once per process and cached in the static.
    static const std::string name = resolvesToLoopback(HALCYON_TEST_RELEASE_HOST) ? HALCYON_TEST_RELEASE_HOST : "localhost";
    return name;
}

TlsFront::TlsFront(const ReleaseServer& backend, TlsFrontOptions options) {
    std::string error = unavailableReason();
    // Each later step runs only while error is still empty, so the first failure's reason is the
    // one reported.
    if (error.empty() && !backend.running()) error = "the release server behind it is not running";
    if (error.empty() && options.port != 0 && options.port < 1024 && !mayBindLowPorts()) {
        error = "port " + std::to_string(options.port) + " needs root";
    }
    // An untrusted front uses a self-signed certificate and skips trusting the test CA.
    if (error.empty() && !options.untrusted) trustTestAuthority(caDir() / "ca.crt", error);
    if (error.empty() && makeCertificate(options, error)) {
        // A fixed port (443) may be held for a while by another test's front.
        const auto deadline = Clock::now() + std::chrono::seconds(options.port != 0 ? 180 : 30);
        // With a free port requested, a new one is picked on each attempt, since launch fails when
        // the port is taken.
        while (!launch(options.port != 0 ? options.port : freeLoopbackPort(), backend.port(), error) &&
               Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    // Reported, not thrown: the object exists with running() false.
    if (!running()) ADD_FAILURE() << "the TLS front did not start: " << error;
}

TlsFront::~TlsFront() { child.stop(); }

namespace {

ReleaseServerOptions publishedAtTheReleaseHost(ReleaseServerOptions options) {
    // No port in the address, matching TlsFront::url, which leaves 443 out.
    options.publicBase = std::string("https://") + HALCYON_TEST_RELEASE_HOST;
    return options;
}

TlsFrontOptions onPort443() {
    TlsFrontOptions options;
    options.port = 443;
    return options;
}

}  // namespace

DefaultReleaseHost::DefaultReleaseHost(ReleaseServerOptions options)
    : backend(publishedAtTheReleaseHost(std::move(options))), tls(backend, onPort443()) {}

bool TlsFront::makeCertificate(const TlsFrontOptions& options, std::string& error) {
    std::string names = "DNS:localhost,DNS:releases.halcyon.test,IP:127.0.0.1";
    // E.g. extraNames {"a.test"} appends ",DNS:a.test" to the subjectAltName list.
    for (const std::string& name : options.extraNames) names += ",DNS:" + name;
    const std::string key = hostPath(dir / "server.key");
    const std::string cert = hostPath(dir / "server.crt");
    // A P-256 EC key, written unencrypted by -nodes so nginx can load it without a passphrase.
    const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                             "-nodes", "-keyout", key, "-subj", "/CN=releases.halcyon.test"};
    if (options.untrusted) {
        // The self-signed case makes key and certificate in one openssl call, with the names added
        // by -addext.
        std::vector<std::string> argv = {"req", "-x509", "-days", "7", "-out", cert,
                                         "-addext", "subjectAltName=" + names};
        argv.insert(argv.end(), newKey.begin(), newKey.end());
        return runOpenssl(argv, error);
    }
    const std::string csr = hostPath(dir / "server.csr");
    std::vector<std::string> request = {"req", "-new", "-out", csr};
    request.insert(request.end(), newKey.begin(), newKey.end());
    writeFile(dir / "server.ext", "subjectAltName=" + names +
                                      "\nbasicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\nsubjectKeyIdentifier=hash\n"
                                      "authorityKeyIdentifier=keyid\n");
    // Three random_device values in hex make the serial, so certificates signed by the test CA do
    // not share one.
    std::random_device random;
    std::ostringstream serial;
    serial << "0x" << std::hex << random() << random() << random();
    // Two steps in order: the signing request, then the CA signs it with the extensions file
    // written above.
    return runOpenssl(request, error) &&
           runOpenssl({"x509", "-req", "-in", csr, "-CA", hostPath(caDir() / "ca.crt"), "-CAkey",
                       hostPath(caDir() / "ca.key"), "-set_serial", serial.str(), "-days", "7", "-sha256",
                       "-extfile", hostPath(dir / "server.ext"), "-out", cert},
                      error);
}

bool TlsFront::launch(std::uint16_t port, std::uint16_t backendPort, std::string& error) {
    // Port 0 can only come from a failed freeLoopbackPort.
    if (port == 0 || !canBindLoopback(port)) {
        error = "port " + std::to_string(port) + " on 127.0.0.1 is taken";
        return false;
    }
    const fs::path pidFile = dir / "nginx.pid";
    const std::string root = hostPath(dir.path());
    std::error_code ignored;
    // A stale pid file from an earlier attempt is removed so it cannot be mistaken for this nginx.
    fs::remove(pidFile, ignored);
    // The config points every nginx temp path into dir; these folders must exist before nginx
    // starts.
    for (const char* temp : {"body", "proxy", "fastcgi", "uwsgi", "scgi"}) fs::create_directories(dir / temp);
    std::ostringstream conf;
    // daemon off and master_process off keep nginx a single foreground process, so the pid it
    // writes is the child's own.
    conf << "daemon off;\nmaster_process off;\n"
         << "pid " << root + "/nginx.pid" << ";\n"
         << "error_log " << root + "/error.log" << " warn;\n"
         << "events { worker_connections 256; }\n"
         << "http {\n"
         << "  access_log off;\n"
         << "  client_body_temp_path " << root + "/body" << ";\n"
         << "  proxy_temp_path " << root + "/proxy" << ";\n"
         << "  fastcgi_temp_path " << root + "/fastcgi" << ";\n"
         << "  uwsgi_temp_path " << root + "/uwsgi" << ";\n"
         << "  scgi_temp_path " << root + "/scgi" << ";\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port << " ssl;\n"
         << "    ssl_certificate " << root + "/server.crt" << ";\n"
         << "    ssl_certificate_key " << root + "/server.key" << ";\n"
         << "    location / {\n"
         << "      proxy_pass http://127.0.0.1:" << backendPort << ";\n"
         << "      proxy_buffering off;\n"
         << "      proxy_redirect off;\n"
         << "      proxy_read_timeout 600s;\n"
         << "      proxy_set_header Host $http_host;\n"
         << "    }\n"
         << "  }\n"
         << "}\n";
    writeFile(dir / "nginx.conf", conf.str());

    // nginx prints nothing when it is ready, so a shell says it started and
    // the pid file (written after the listening socket is bound) says it listens.
    std::vector<std::string> argv = {"/bin/sh", "-c", "echo STARTED; exec \"$0\" \"$@\""};
    for (const std::string& part : rootProgram(kNginx)) argv.push_back(part);
    argv.insert(argv.end(), {"-p", root, "-e", root + "/error.log", "-c", root + "/nginx.conf"});
    child.start(argv, "STARTED", std::chrono::seconds(10));
    const pid_t pid = child.pid();
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    // Succeeds once the pid file names this child and the port accepts a connection; gives up
    // after 15 s or when nginx exits.
    while (pid > 0 && Clock::now() < deadline && !child.ended()) {
        if (pidFileOf(pidFile) == std::to_string(pid) && waitForPort(port, std::chrono::milliseconds(100))) {
            listening = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    child.stop();
    // nginx's error log is added to the reason, e.g. for a bind failure.
    error = "nginx did not listen on port " + std::to_string(port) + ": " + readFile(dir / "error.log");
    return false;
}

std::string TlsFront::url(const std::string& path, const std::string& host) const {
    return "https://" + host + (listening == 443 ? "" : ":" + std::to_string(listening)) + path;
}

}  // namespace halcyon::test
