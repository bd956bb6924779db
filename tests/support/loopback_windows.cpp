/*
 * Implements the loopback helpers on Windows with Winsock: picking a free port, checking whether a
 * port can be bound, resolving a name, waiting for a listener and a small listening socket.
 * Winsock is started lazily once per process by winsockStarted, and every socket comes from
 * newSocket, which gives INVALID_SOCKET when that startup failed, so each function then reports
 * failure as 0, false or -1. LoopbackListener keeps its SOCKET as an intptr_t, with -1 meaning
 * none, and closeSocket is how any such value is closed.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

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

bool winsockStarted() {
    // A function-local static, so WSAStartup runs once, on first use, and a failure is remembered
    // for every later call.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET newSocket() { return winsockStarted() ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET; }

}  // namespace

std::uint16_t freeLoopbackPort() {
    const SOCKET s = newSocket();
    if (s == INVALID_SOCKET) return 0;
    // Binding port 0 makes the system assign a free port, which getsockname then reads back; the
    // socket is closed afterwards, so the port is only known to have been free.
    sockaddr_in address = loopback(0);
    int size = sizeof address;
    std::uint16_t port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    closesocket(s);
    return port;
}

bool canBindLoopback(std::uint16_t port) {
    const SOCKET s = newSocket();
    if (s == INVALID_SOCKET) return false;
    // Without SO_REUSEADDR, whose Windows meaning would let a taken port pass.
    sockaddr_in address = loopback(port);
    const bool free = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    closesocket(s);
    return free;
}

// Returns true because binding ports below 1024 needs no root here, so TlsFront does not refuse
// such a port on that ground.
bool mayBindLowPorts() { return true; }

bool resolvesToLoopback(const std::string& name) {
    if (!winsockStarted()) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only IPv4 stream results are asked for, so each ai_addr can be read as a sockaddr_in; a
    // failed lookup counts as not loopback.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return false;
    bool loopbackFound = false;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        loopbackFound |= reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    }
    freeaddrinfo(found);
    return loopbackFound;
}

// A fresh socket is needed for each attempt; the loop runs at least once even with a zero timeout,
// retrying every 50 ms until a connect succeeds or the deadline passes.
bool waitForPort(std::uint16_t port, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        const SOCKET s = newSocket();
        if (s == INVALID_SOCKET) return false;
        sockaddr_in address = loopback(port);
        const bool accepted = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        closesocket(s);
        if (accepted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    return false;
}

LoopbackListener::LoopbackListener() {
    const SOCKET s = newSocket();
    if (s == INVALID_SOCKET) return;
    // Stored before bind so the destructor closes it even when bind, listen or getsockname fails,
    // in which case port_ is left unset.
    socket_ = static_cast<std::intptr_t>(s);
    sockaddr_in address = loopback(0);
    int size = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(s, 8) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port_ = ntohs(address.sin_port);
    }
}

LoopbackListener::~LoopbackListener() { closeSocket(socket_); }

std::intptr_t LoopbackListener::accept(std::chrono::milliseconds timeout) {
    if (!listening()) return -1;
    const SOCKET s = static_cast<SOCKET>(socket_);
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Splits the timeout into seconds and microseconds, e.g. 1500 ms gives 1 s and 500000 µs.
    timeval wait{static_cast<long>(timeout.count() / 1000), static_cast<long>(timeout.count() % 1000 * 1000)};
    // Winsock ignores select's first argument; a timeout (0) or error (-1) returns -1 without
    // calling accept.
    if (select(0, &set, nullptr, nullptr, &wait) <= 0) return -1;
    const SOCKET accepted = ::accept(s, nullptr, nullptr);
    return accepted == INVALID_SOCKET ? -1 : static_cast<std::intptr_t>(accepted);
}

void closeSocket(std::intptr_t socket) {
    if (socket != -1) closesocket(static_cast<SOCKET>(socket));
}

}  // namespace halcyon::test
