// Plain TCP on 127.0.0.1 for the tests: free ports, readiness, a listener that
// shows whether anyone connected.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace halcyon::test {

// A port nobody listens on right now (bound once on 127.0.0.1 port 0).
std::uint16_t freeLoopbackPort();

// True when 127.0.0.1:port can be bound right now.
bool canBindLoopback(std::uint16_t port);

// Whether this process may bind ports below 1024.
bool mayBindLowPorts();

// True when the system's resolver gives 127.0.0.1 for name.
bool resolvesToLoopback(const std::string& name);

// True once something accepts connections on 127.0.0.1:port.
bool waitForPort(std::uint16_t port, std::chrono::milliseconds timeout);

// A listening socket on a free port of 127.0.0.1, closed on destruction.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool listening() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }
    // The next connection's socket (the caller closes it), or -1 when none came within timeout.
    std::intptr_t accept(std::chrono::milliseconds timeout);

private:
    std::intptr_t socket_ = -1;
    std::uint16_t port_ = 0;
};

// Closes a socket accept() gave out.
void closeSocket(std::intptr_t socket);

}  // namespace halcyon::test
