// The HTTP client on WinHTTP: a session, a connection and a request per
// fetch, the system's proxy settings and certificate checks.
#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <vector>

#include "files/paths.h"
#include "net/http.h"
#include "net/url.h"

namespace halcyon::net {
namespace {

// Each WinHttpReadData asks for at most this many bytes, and the buffer in fetch is sized from it
// too.
constexpr DWORD kChunkBytes = 65536;

// Deleter for std::unique_ptr, which skips it for a null pointer, so WinHttpCloseHandle only sees
// handles that were opened.
struct InternetCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

std::wstring wide(const std::string& text) { return pathFromUtf8(text).native(); }

// Codes without their own case keep their number in the text so they can still be told apart.
std::string describeError(DWORD code, const std::string& host) {
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
        return host + " took too long to answer";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return "couldn't find " + host + " (check your internet connection or DNS)";
    case ERROR_WINHTTP_OPERATION_CANCELLED:
        return "cancelled";
    case ERROR_WINHTTP_CANNOT_CONNECT:
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return "couldn't connect to " + host;
    case ERROR_WINHTTP_SECURE_FAILURE:
        return "the secure connection to " + host + " failed";
    default:
        return "the connection to " + host + " failed (error " + std::to_string(static_cast<unsigned>(code)) + ")";
    }
}

// An absent or unreadable header means the length is unknown.
bool contentLength(HINTERNET request, std::uint64_t& length) {
    // 32 wide characters hold any 64-bit decimal (20 digits at most); a longer header makes the
    // query fail, and the length counts as unknown.
    wchar_t text[32];
    DWORD size = sizeof text;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    const std::size_t count = size / sizeof(wchar_t);
    if (count == 0) return false;
    length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return false;
        // Any character but 0-9, a sign or space included, rejects the header. Overflow shows as
        // next / 10 not giving length back: "18446744073709551616" wraps next to 0 on its last
        // digit and is refused.
        const std::uint64_t next = length * 10 + static_cast<std::uint64_t>(text[i] - L'0');
        if (next / 10 != length) return false;
        length = next;
    }
    return true;
}

}  // namespace

void initialize() {}

// Sends one GET and streams the body into sink chunk by chunk; ok is set only when the body ends
// cleanly after a 200, and every other exit sets message.
Result fetch(const std::string& url, Options options, const Sink& sink) {
    Result result;
    const std::optional<Url> parsed = parseUrl(url);
    if (!parsed) {
        result.message = "invalid address";
        return result;
    }
    const std::wstring agent = wide(userAgent());
    const std::string& host = parsed->host;
    // Used right after the failing WinHTTP call, while GetLastError still holds its code.
    auto fail = [&](DWORD code) {
        result.message = describeError(code, host);
        return result;
    };

    // Declared in this order, they close request, connection, session.
    Internet session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
    // When the session with automatic proxy discovery can't be opened, a second try uses the
    // default proxy settings.
    if (!session) {
        session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0));
    }
    if (!session) return fail(GetLastError());
    // Name resolution and connecting get 15 s each, sending 30 s and each wait for response data
    // 60 s; a stalled server ends in ERROR_WINHTTP_TIMEOUT.
    WinHttpSetTimeouts(session.get(), 15000, 15000, 30000, 60000);
    Internet connection(WinHttpConnect(session.get(), wide(host).c_str(), static_cast<INTERNET_PORT>(parsed->port), 0));
    if (!connection) return fail(GetLastError());
    const std::wstring path = wide(parsed->path);
    // The secure flag follows the parsed scheme, so https goes over TLS with the system's
    // certificate checks.
    Internet request(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                        WINHTTP_DEFAULT_ACCEPT_TYPES,
                                        parsed->scheme == "https" ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return fail(GetLastError());
    if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return fail(GetLastError());
    }

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX)) {
        result.status = static_cast<std::int32_t>(status);
    }
    // Only 200 counts; any other code, 204 or 206 included, ends the fetch before the body is
    // read.
    if (result.status != 200) {
        result.message = host + " answered with HTTP " + std::to_string(result.status);
        return result;
    }
    std::uint64_t announced = 0;
    const bool hasLength = contentLength(request.get(), announced);
    // An oversized announced length is refused before any byte reaches sink; without the header,
    // the running count below is the only limit.
    if (hasLength && announced > options.maxBytes) {
        result.message = "the file is larger than expected";
        return result;
    }

    std::vector<char> buffer(kChunkBytes);
    std::uint64_t received = 0;
    for (;;) {
        DWORD count = 0;
        if (!WinHttpReadData(request.get(), buffer.data(), kChunkBytes, &count)) return fail(GetLastError());
        if (count == 0) {
            // Some WinHTTP versions end a body cut off by the server quietly: a
            // short body is a broken connection, never a whole download.
            if (hasLength && received < announced) return fail(ERROR_WINHTTP_CONNECTION_ERROR);
            result.ok = true;
            return result;
        }
        // Cancellation is checked after each non-empty chunk and before sink sees it, so a
        // cancelled fetch never writes that chunk.
        if (options.cancelled && options.cancelled()) {
            result.cancelled = true;
            result.message = "cancelled";
            return result;
        }
        received += count;
        // Counting what actually arrived also stops a server that sent no length or more than it
        // announced.
        if (received > options.maxBytes) {
            result.message = "the server sent more data than expected";
            return result;
        }
        if (!sink(buffer.data(), count)) {
            result.message = "the download could not be saved";
            return result;
        }
        // A total of 0 stands for an unknown length.
        if (options.progress) options.progress(received, hasLength ? announced : 0);
    }
}

}  // namespace halcyon::net
