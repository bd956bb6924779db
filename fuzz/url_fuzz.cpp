// Addresses and the trust rules: a parsed address has the documented shape,
// an allowed address is https to an allowed host (or plain http to loopback
// when that is allowed), an origin parses to itself, and the encoders leave
// nothing that could steer a request or a file address.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/url.h"

namespace {

using namespace halcyon;

bool isHostByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes behind an encoded text, or nothing when something stands
// unencoded that must not (kept: the unreserved bytes and keep).
std::optional<std::string> decode(std::string_view encoded, std::string_view keep) {
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int high = hexValue(encoded[i + 1]);
            const int low = hexValue(encoded[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            out += c;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    static const std::vector<std::string> hosts = {"releases.halcyon.example", "localhost"};

    const std::optional<Url> url = parseUrl(text);
    if (url) {
        FUZZ_CHECK(url->scheme == "http" || url->scheme == "https");
        FUZZ_CHECK(!url->host.empty());
        for (char c : url->host) FUZZ_CHECK(isHostByte(c));
        FUZZ_CHECK(!url->path.empty() && url->path.front() == '/');
        FUZZ_CHECK(url->path.find('#') == std::string::npos);
        const std::string origin = urlOrigin(text);
        FUZZ_CHECK(!origin.empty());
        FUZZ_CHECK(urlOrigin(origin) == origin);
        const std::optional<Url> again = parseUrl(origin);
        FUZZ_CHECK(again && again->scheme == url->scheme && again->host == url->host && again->path == "/");
    } else {
        FUZZ_CHECK(urlOrigin(text).empty());
    }

    const bool allowedTls = isAllowedUrl(text, hosts, false);
    if (allowedTls) {
        FUZZ_CHECK(url && url->scheme == "https");
        FUZZ_CHECK(url->host == hosts[0] || url->host == hosts[1]);
    }
    const bool allowedLoopback = isAllowedUrl(text, {}, true);
    if (allowedLoopback) {
        FUZZ_CHECK(url && url->scheme == "http" && (url->host == "127.0.0.1" || url->host == "localhost"));
    }
    FUZZ_CHECK(isAllowedUrl(text, hosts, true) == (allowedTls || allowedLoopback));

    const std::string segment = urlPathSegment(text);
    const std::optional<std::string> segmentBytes = decode(segment, "");
    FUZZ_CHECK(segmentBytes && *segmentBytes == text);
    FUZZ_CHECK(segment != "." && segment != "..");

    const std::string file = fileUrl(text);
    FUZZ_CHECK(file.starts_with("file:///") || (file.starts_with("file://") && text.starts_with("/")));
    const std::optional<std::string> fileBytes = decode(std::string_view(file).substr(7), "/:");
    FUZZ_CHECK(fileBytes && (*fileBytes == text || *fileBytes == "/" + std::string(text)));
    return 0;
}
