#include "net/url.h"

#include <algorithm>

#include "base/text.h"
#include "files/paths.h"

namespace halcyon {
namespace {

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    const std::size_t mark = text.find("://");
    if (text.size() < 3 || mark == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme = lowerAscii(text.substr(0, mark));
    if (url.scheme != "https" && url.scheme != "http") return std::nullopt;

    const std::string_view rest = text.substr(mark + 3);
    const std::size_t cut = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, cut);
    url.path = cut == std::string_view::npos ? "/" : std::string(rest.substr(cut));
    if (url.path.front() != '/') url.path.insert(url.path.begin(), '/');
    if (const std::size_t hash = url.path.find('#'); hash != std::string::npos) url.path.erase(hash);

    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;

    url.port = url.scheme == "https" ? 443 : 80;
    std::string_view host = authority;
    const std::size_t colon = authority.rfind(':');
    // The last colon starts the port, so ":8080" gives 8080; an empty port, a non-digit, 0 or
    // anything above 65535 refuses the address, and the per-digit check keeps the value from
    // overflowing.
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty()) return std::nullopt;
        unsigned long value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<unsigned long>(c - '0');
            if (value > 65535) return std::nullopt;
        }
        if (value < 1) return std::nullopt;
        url.port = static_cast<std::uint16_t>(value);
        host = authority.substr(0, colon);
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), isHostChar)) return std::nullopt;
    url.host = lowerAscii(host);
    return url;
}

bool isAllowedUrl(std::string_view text, const std::vector<std::string>& allowedHosts, bool allowLoopback) {
    const std::optional<Url> url = parseUrl(text);
    if (!url) return false;
    // The parsed host is already lower case and must equal a list entry exactly, on any port;
    // plain http passes only to the two loopback names and only with allowLoopback.
    if (url->scheme == "https") {
        return std::find(allowedHosts.begin(), allowedHosts.end(), url->host) != allowedHosts.end();
    }
    return allowLoopback && (url->host == "127.0.0.1" || url->host == "localhost");
}

std::string urlOrigin(std::string_view text) {
    const std::optional<Url> url = parseUrl(text);
    if (!url) return "";
    std::string origin = url->scheme + "://" + url->host;
    const std::uint16_t defaultPort = url->scheme == "https" ? 443 : 80;
    if (url->port != defaultPort) origin += ":" + std::to_string(url->port);
    return origin;
}

namespace {

// Unreserved bytes and those in keep stay; every other byte is percent-encoded.
std::string percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           keep.find(c) != std::string_view::npos;
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace

std::string fileUrl(std::string_view path) {
    const std::string slashed = pathWithSlashes(path);
    std::string out = "file://";
    if (slashed.empty() || slashed.front() != '/') out += '/';
    return out + percentEncode(slashed, "/:");
}

std::string urlPathSegment(std::string_view text) {
    // Dot segments would be resolved away by the client; encoded they stay one segment.
    if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
    return percentEncode(text, "");
}

}  // namespace halcyon
