#include "support/servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <thread>

#include "net/http.h"

namespace halcyon::test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kCaDir = "/etc/halcyon-test-ca";
const char* const kNginx = "/usr/sbin/nginx";
const char* const kOpenssl = "/usr/bin/openssl";

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool canBind(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(port);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

// A zombie or a vanished process: nginx gave up (for example on a taken port).
bool processEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

std::string pidFileOf(const fs::path& path) {
    std::string text = readFile(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

bool run(const std::vector<std::string>& argv, std::string& error) {
    const ProcessResult result = runProcess(argv, std::chrono::seconds(60));
    if (result.exitCode == 0) return true;
    error = argv[0] + " " + argv[1] + " failed: " + result.err;
    return false;
}

}  // namespace

std::uint16_t freeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    std::uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

bool waitForPort(std::uint16_t port, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in address = loopback(port);
        const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (accepted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    return false;
}

// ---- ReleaseServer ----------------------------------------------------------

ReleaseServer::ReleaseServer(ReleaseServerOptions options) {
    std::vector<std::string> argv = {HALCYON_PYTHON, (sourceDir() / "tests/servers/release_server.py").string(),
                                     "--port", std::to_string(options.port)};
    for (const std::string& jar : options.jars) argv.insert(argv.end(), {"--jar", jar});
    if (!options.list.empty()) argv.insert(argv.end(), {"--list", options.list});
    if (!options.update.empty()) argv.insert(argv.end(), {"--update", options.update});
    if (!options.publicBase.empty()) argv.insert(argv.end(), {"--public-base", options.publicBase});
    if (options.jarDelay > 0) argv.insert(argv.end(), {"--jar-delay", std::to_string(options.jarDelay)});
    if (!options.connectTo.empty()) argv.insert(argv.end(), {"--connect-to", options.connectTo});

    const std::string port = child.start(argv, "PORT ", std::chrono::seconds(30));
    const int value = port.empty() ? 0 : std::atoi(port.c_str());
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
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// ---- TlsFront ---------------------------------------------------------------

std::string TlsFront::unavailableReason() {
    std::error_code error;
    if (!fs::exists(fs::path(kCaDir) / "ca.key", error) || !fs::exists(fs::path(kCaDir) / "ca.crt", error)) {
        return std::string("no test certificate authority at ") + kCaDir +
               " (HTTPS tests run inside the build root the scripts create)";
    }
    if (!fs::exists(kNginx, error)) return std::string("nginx is not installed at ") + kNginx;
    if (!fs::exists(kOpenssl, error)) return std::string("openssl is not installed at ") + kOpenssl;
    return "";
}

TlsFront::TlsFront(const ReleaseServer& backend, TlsFrontOptions options) {
    std::string error = unavailableReason();
    if (error.empty() && !backend.running()) error = "the release server behind it is not running";
    if (error.empty() && options.port != 0 && options.port < 1024 && geteuid() != 0) {
        error = "port " + std::to_string(options.port) + " needs root";
    }
    if (error.empty() && makeCertificate(options, error)) {
        // A fixed port (443) may be held for a while by another test's front.
        const auto deadline = Clock::now() + std::chrono::seconds(options.port != 0 ? 180 : 30);
        while (!launch(options.port != 0 ? options.port : freeLoopbackPort(), backend.port(), error) &&
               Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    if (!running()) ADD_FAILURE() << "the TLS front did not start: " << error;
}

TlsFront::~TlsFront() { child.stop(); }

namespace {

ReleaseServerOptions publishedAtTheReleaseHost(ReleaseServerOptions options) {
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
    for (const std::string& name : options.extraNames) names += ",DNS:" + name;
    const std::string key = (dir / "server.key").string();
    const std::string cert = (dir / "server.crt").string();
    const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                             "-nodes", "-keyout", key, "-subj", "/CN=releases.halcyon.test"};
    if (options.untrusted) {
        std::vector<std::string> argv = {kOpenssl, "req", "-x509", "-days", "7", "-out", cert,
                                         "-addext", "subjectAltName=" + names};
        argv.insert(argv.end(), newKey.begin(), newKey.end());
        return run(argv, error);
    }
    const std::string csr = (dir / "server.csr").string();
    std::vector<std::string> request = {kOpenssl, "req", "-new", "-out", csr};
    request.insert(request.end(), newKey.begin(), newKey.end());
    writeFile(dir / "server.ext", "subjectAltName=" + names +
                                      "\nbasicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                      "extendedKeyUsage=serverAuth\nsubjectKeyIdentifier=hash\n"
                                      "authorityKeyIdentifier=keyid\n");
    std::random_device random;
    std::ostringstream serial;
    serial << "0x" << std::hex << random() << random() << random();
    return run(request, error) &&
           run({kOpenssl, "x509", "-req", "-in", csr, "-CA", std::string(kCaDir) + "/ca.crt", "-CAkey",
                std::string(kCaDir) + "/ca.key", "-set_serial", serial.str(), "-days", "7", "-sha256",
                "-extfile", (dir / "server.ext").string(), "-out", cert},
               error);
}

bool TlsFront::launch(std::uint16_t port, std::uint16_t backendPort, std::string& error) {
    if (port == 0 || !canBind(port)) {
        error = "port " + std::to_string(port) + " on 127.0.0.1 is taken";
        return false;
    }
    const fs::path root = dir.path();
    const fs::path pidFile = root / "nginx.pid";
    std::error_code ignored;
    fs::remove(pidFile, ignored);
    for (const char* temp : {"body", "proxy", "fastcgi", "uwsgi", "scgi"}) fs::create_directories(root / temp);
    std::ostringstream conf;
    conf << "daemon off;\nmaster_process off;\n"
         << "pid " << pidFile.string() << ";\n"
         << "error_log " << (root / "error.log").string() << " warn;\n"
         << "events { worker_connections 256; }\n"
         << "http {\n"
         << "  access_log off;\n"
         << "  client_body_temp_path " << (root / "body").string() << ";\n"
         << "  proxy_temp_path " << (root / "proxy").string() << ";\n"
         << "  fastcgi_temp_path " << (root / "fastcgi").string() << ";\n"
         << "  uwsgi_temp_path " << (root / "uwsgi").string() << ";\n"
         << "  scgi_temp_path " << (root / "scgi").string() << ";\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port << " ssl;\n"
         << "    ssl_certificate " << (root / "server.crt").string() << ";\n"
         << "    ssl_certificate_key " << (root / "server.key").string() << ";\n"
         << "    location / {\n"
         << "      proxy_pass http://127.0.0.1:" << backendPort << ";\n"
         << "      proxy_buffering off;\n"
         << "      proxy_redirect off;\n"
         << "      proxy_read_timeout 600s;\n"
         << "      proxy_set_header Host $http_host;\n"
         << "    }\n"
         << "  }\n"
         << "}\n";
    writeFile(root / "nginx.conf", conf.str());

    // nginx prints nothing when it is ready, so a shell says it started and
    // the pid file (written after the listening socket is bound) says it listens.
    child.start({"/bin/sh", "-c", "echo STARTED; exec \"$0\" \"$@\"", kNginx, "-p",
                                             root.string(), "-e", (root / "error.log").string(), "-c",
                                             (root / "nginx.conf").string()},
                "STARTED", std::chrono::seconds(10));
    const pid_t pid = child.pid();
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (pid > 0 && Clock::now() < deadline && !processEnded(pid)) {
        if (pidFileOf(pidFile) == std::to_string(pid) && waitForPort(port, std::chrono::milliseconds(100))) {
            listening = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    child.stop();
    error = "nginx did not listen on port " + std::to_string(port) + ": " + readFile(root / "error.log");
    return false;
}

std::string TlsFront::url(const std::string& path, const std::string& host) const {
    return "https://" + host + (listening == 443 ? "" : ":" + std::to_string(listening)) + path;
}

}  // namespace halcyon::test
