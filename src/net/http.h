// Plain GET requests, synchronous on the calling thread. Failures are one
// lower-case fragment in Result::message; nothing is thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace halcyon::net {

struct Options {
    std::uint64_t maxBytes = 16777216;
    // Asked before each received chunk is handled; true stops the transfer.
    std::function<bool()> cancelled;
    // (bytes received so far, Content-Length or 0), after the sink took a chunk.
    std::function<void(std::uint64_t, std::uint64_t)> progress;
};

struct Result {
    bool ok = false;
    bool cancelled = false;  // stopped because Options::cancelled said so
    std::int32_t status = 0;
    std::string message;
};

// Takes one chunk (at most 65536 bytes); false stops the transfer.
using Sink = std::function<bool(const char* data, std::size_t size)>;

Result fetch(const std::string& url, Options options, const Sink& sink);

// Empties out, then appends the whole body to it.
Result getText(const std::string& url, std::string& out, Options options = {});

// The process-wide user agent; "HalcyonInstaller" until set.
void setUserAgent(std::string text);
std::string userAgent();

// Once at start-up, before any thread makes a request.
void initialize();

}  // namespace halcyon::net
