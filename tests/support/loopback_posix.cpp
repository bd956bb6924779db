/*
 * POSIX versions of the loopback helpers, using IPv4 TCP sockets on 127.0.0.1. Each free function
 * opens its own socket and closes it before returning. LoopbackListener instead holds its socket
 * until it is destroyed. Every socket is opened with SOCK_CLOEXEC, so none is inherited by child
 * processes the tests start.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "support/loopback.h"

namespace halcyon::test {
using Clock = std::chrono::steady_clock;

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

// Binding port 0 lets the kernel choose a port, and getsockname reads back which one it chose. The
// socket is closed again before returning, so the port is only known to be free at that moment.
// The result is 0 on any failure.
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

bool canBindLoopback(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int yes = 1;
    // With SO_REUSEADDR, a port left in TIME_WAIT by a closed listener still counts as bindable.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = loopback(port);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return free;
}

bool mayBindLowPorts() { return geteuid() == 0; }

bool resolvesToLoopback(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return false;
    bool loopbackFound = false;
    // Any one loopback entry is enough. Only AF_INET was requested, so each address can be read as
    // sockaddr_in.
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        loopbackFound |= reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    }
    freeaddrinfo(found);
    return loopbackFound;
}

// The do-while makes at least one attempt even with a zero timeout. Each attempt uses a new
// socket, with a 50 ms pause between attempts.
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

// socket_ is stored before bind so the destructor closes it even if bind or listen fails. In that
// case port_ stays 0 and listening() is false.
LoopbackListener::LoopbackListener() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    socket_ = fd;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 8) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

LoopbackListener::~LoopbackListener() {
    if (socket_ >= 0) close(static_cast<int>(socket_));
}

std::intptr_t LoopbackListener::accept(std::chrono::milliseconds timeout) {
    if (!listening()) return -1;
    pollfd fd = {static_cast<int>(socket_), POLLIN, 0};
    // poll returns 0 on timeout and -1 on error, and both give -1 here. accept4 itself may still
    // return -1.
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return -1;
    return ::accept4(static_cast<int>(socket_), nullptr, nullptr, SOCK_CLOEXEC);
}

// Negative values are ignored, so a -1 from accept can be passed here unchecked.
void closeSocket(std::intptr_t socket) {
    if (socket >= 0) close(static_cast<int>(socket));
}

}  // namespace halcyon::test
