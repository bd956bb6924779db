// Absolute http/https addresses, the trust rules for download hosts, and
// file:// addresses for handing paths to the system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyon {

struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; letters, digits, "-" and "." only
    std::uint16_t port = 0;
    std::string path;    // starts with "/", keeps the query, never a fragment
};

std::optional<Url> parseUrl(std::string_view text);

// https to one of allowedHosts (any port), or, with allowLoopback, plain http
// to 127.0.0.1 or localhost.
bool isAllowedUrl(std::string_view text, const std::vector<std::string>& allowedHosts,
                  bool allowLoopback);

// scheme://host[:port] with the default port left out; empty when unparseable.
std::string urlOrigin(std::string_view text);

// "file://" address of a native (UTF-8) path, reserved bytes percent-encoded.
std::string fileUrl(std::string_view path);

// text as exactly one path segment: every byte but the unreserved ones
// percent-encoded, so that no "/", "?" or dot segment can steer the request.
std::string urlPathSegment(std::string_view text);

}  // namespace halcyon
