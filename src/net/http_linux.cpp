// The HTTP client on libcurl: one easy handle per request, the system's
// certificate store, and curl's results mapped onto the client's texts.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "net/http.h"
#include "net/url.h"

namespace halcyon::net {
namespace {

// Covers name resolution and connecting together.
constexpr long kConnectSeconds = 30;  // name resolution and connection together
// Used with a low-speed limit of 1 byte per second, so a transfer that stays at that rate or
// slower for this long is ended.
constexpr long kStallSeconds = 60;    // nothing received for this long ends the transfer
constexpr long kMaxRedirects = 10;
// Passed as curl's buffer size, which keeps each chunk within the 65536 bytes that the Sink type
// promises.
constexpr long kChunkBytes = 65536;

// Shared by fetch and both callbacks through curl's data pointers. It lives on fetch's stack for
// the whole perform call.
struct Transfer {
    const Options* options = nullptr;
    const Sink* sink = nullptr;
    std::string host;
    std::int32_t status = 0;
    // Reset at each status line, so a Location header only counts for the response it came with.
    bool hasLocation = false;
    std::uint64_t contentLength = 0;
    bool hasContentLength = false;
    std::uint64_t received = 0;
    std::string stopMessage;  // set when a callback ended the transfer
    bool cancelled = false;   // the stop came from Options::cancelled
};

// Returns one lower-case fragment naming the host; codes not listed fall back to the numeric
// error.
std::string describeError(CURLcode code, const std::string& host) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return host + " took too long to answer";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "couldn't find " + host + " (check your internet connection or DNS)";
    case CURLE_ABORTED_BY_CALLBACK:
        return "cancelled";
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return "couldn't connect to " + host;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return "the secure connection to " + host + " failed";
    default:
        return "the connection to " + host + " failed (error " + std::to_string(static_cast<unsigned>(code)) + ")";
    }
}

// Only the text is lower-cased, so prefix must already be lower-case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Skips leading blanks and trailing whitespace, including the CR LF ending a header, so "123\r\n"
// gives 123. Any other character fails the parse.
bool parseUnsigned(std::string_view text, std::uint64_t& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t next = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Detects wrap-around. If multiplying by ten overflowed, dividing back no longer gives the
        // previous value, and the parse fails.
        if (next / 10 != value) return false;
        value = next;
    }
    return true;
}

// Headers of every response arrive here; the decision on the final one
// (status, announced length) is made before any body byte is read.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // Every response, including redirects and 100 Continue, starts with a status line, so the
    // per-response fields are cleared here. "HTTP/1.1 404 Not Found" yields 404.
    if (line.starts_with("HTTP/")) {
        const std::size_t space = line.find(' ');
        std::uint64_t code = 0;
        t.status = space != std::string_view::npos && parseUnsigned(line.substr(space + 1, 3), code)
                       ? static_cast<std::int32_t>(code)
                       : 0;
        t.hasLocation = false;
        t.hasContentLength = false;
        t.contentLength = 0;
    } else if (startsWithNoCase(line, "location:")) {
        t.hasLocation = true;
    } else if (startsWithNoCase(line, "content-length:")) {
        // 15 is the length of "content-length:", so the value starts right after the colon.
        t.hasContentLength = parseUnsigned(line.substr(15), t.contentLength);
    } else if (line == "\r\n" || line == "\n") {
        // An interim response such as 100 Continue is followed by another one, so no decision is
        // made yet.
        if (t.status < 200) return bytes;                          // interim response
        if (t.status >= 300 && t.status < 400 && t.hasLocation) return bytes;  // curl follows it
        if (t.status != 200) {
            t.stopMessage = t.host + " answered with HTTP " + std::to_string(t.status);
            // Returning a count other than bytes makes curl abort, and fetch then reports
            // stopMessage instead of curl's error.
            return 0;
        }
        if (t.hasContentLength && t.contentLength > t.options->maxBytes) {
            t.stopMessage = "the file is larger than expected";
            return 0;
        }
    }
    return bytes;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    // Cancellation is checked before the chunk is counted or handed on, so a cancelled transfer
    // writes nothing more.
    if (t.options->cancelled && t.options->cancelled()) {
        t.cancelled = true;
        t.stopMessage = "cancelled";
        return CURL_WRITEFUNC_ERROR;
    }
    t.received += bytes;
    // Checked again here because Content-Length may be missing or wrong. For example, a 20 MB body
    // with no length stops at the chunk that passes the 16 MB default.
    if (t.received > t.options->maxBytes) {
        t.stopMessage = "the server sent more data than expected";
        return CURL_WRITEFUNC_ERROR;
    }
    if (!(*t.sink)(data, bytes)) {
        t.stopMessage = "the download could not be saved";
        return CURL_WRITEFUNC_ERROR;
    }
    // The total is passed as 0 when the server gave no length.
    if (t.options->progress) t.options->progress(t.received, t.hasContentLength ? t.contentLength : 0);
    return bytes;
}

// Frees the easy handle on every return path of fetch.
struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

// Must run before any thread calls fetch.
void initialize() { curl_global_init(CURL_GLOBAL_DEFAULT); }

Result fetch(const std::string& url, Options options, const Sink& sink) {
    Result result;
    // The address is parsed first, so every later message can name the host.
    const std::optional<Url> parsed = parseUrl(url);
    if (!parsed) {
        result.message = "invalid address";
        return result;
    }
    const std::string agent = userAgent();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.message = describeError(CURLE_FAILED_INIT, parsed->host);
        return result;
    }

    Transfer t;
    // Points at fetch's own copy of the options, which outlives curl_easy_perform.
    t.options = &options;
    t.sink = &sink;
    t.host = parsed->host;
    // Rebuilds the address from its parsed parts, with the port written out.
    const std::string target = parsed->scheme + "://" + parsed->host + ":" + std::to_string(parsed->port) + parsed->path;

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, target.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
    // Stops curl from using signals for timeouts, which matters when requests run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Only http and https are allowed, for both the first request and redirects.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects as a browser would, but never from https down to http.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An https request may only be redirected to https, and an http one to either.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, parsed->scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kChunkBytes);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);

    // Blocks until the transfer ends. The callbacks run on this thread.
    const CURLcode code = curl_easy_perform(h);
    result.status = t.status;
    // A 3xx status that is still the last one seen is a redirect that was not followed.
    const bool redirect = t.status >= 300 && t.status < 400;
    // A callback's own text comes first, because curl only reports a generic write or abort error
    // for it.
    if (!t.stopMessage.empty()) {
        result.cancelled = t.cancelled;
        result.message = t.stopMessage;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirect) {
        // A redirect we may not follow (https to http): that answer is final.
        result.message = t.host + " answered with HTTP " + std::to_string(t.status);
    } else if (code != CURLE_OK) {
        // Any other curl failure, such as a timeout, DNS or TLS error, is turned into text naming
        // the host.
        result.message = describeError(code, t.host);
    } else if (t.status != 200) {
        // A final redirect that curl did not follow, or no status line at all.
        result.message = t.host + " answered with HTTP " + std::to_string(t.status);
    } else {
        // Success requires both a clean transfer and a final status of 200.
        result.ok = true;
    }
    return result;
}

}  // namespace halcyon::net
