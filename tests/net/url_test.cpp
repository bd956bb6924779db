/*
 * Checks five address helpers against fixed tables. parseUrl splits text into scheme, host, port
 * and path, or refuses it. isAllowedUrl decides whether an address may be fetched, given a host
 * list and a loopback switch. urlOrigin reduces an address to its origin, and fileUrl and
 * urlPathSegment percent-encode text. Each helper has a case struct, a PrintTo overload and a
 * TestWithParam fixture instantiated over its table, so every row runs and fails as its own test.
 * The isAllowedUrl and urlOrigin tables include inputs that parseUrl refuses, and expect false or
 * an empty string for them.
 */
#include "net/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace halcyon {
namespace {

// ---- parseUrl ---------------------------------------------------------------

struct ParseCase {
    const char* label;
    const char* text;
    std::optional<Url> expected;  // nothing: refused
};

// Googletest finds this overload by argument-dependent lookup when it prints a parameter, so a
// failing row is named by its label and input instead of by the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.label << ": \"" << c.text << "\""; }

// Fields go in the order scheme, host, port, path. The port is always a number, so rows spell out
// the scheme's default (443 for https, 80 for http) when the text gives none.
Url url(const char* scheme, const char* host, std::uint16_t port, const char* path) {
    return Url{scheme, host, port, path};
}

class ParseUrl : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseUrl, SplitsOrRefuses) {
    const ParseCase& c = GetParam();
    const std::optional<Url> got = parseUrl(c.text);
    // Comparing presence first, as a fatal assertion, stops the test before the field checks below
    // can dereference an empty optional when only one side refused.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) return;
    EXPECT_EQ(got->scheme, c.expected->scheme);
    EXPECT_EQ(got->host, c.expected->host);
    EXPECT_EQ(got->port, c.expected->port);
    EXPECT_EQ(got->path, c.expected->path);
}

// Accepted rows fix the splitting rules. Scheme and host are lower-cased while the path keeps its
// case, and a missing path becomes "/". A query stays in the path but a fragment is cut, even
// after a query ("/a?b#c?d" gives "/a?b"). Ports run from 1 to 65535, and leading zeros are
// allowed ("00443" gives 443). Refused rows cover ports out of range, empty ports and ports with a
// letter or sign, any user part before "@", and hosts with underscores, spaces, non-ASCII bytes or
// IPv6 brackets. Also refused: empty hosts, schemes other than http and https, and anything before
// the scheme.
const ParseCase kParseCases[] = {
    {"plain https", "https://releases.halcyon.example/v1/downloads.json",
     url("https", "releases.halcyon.example", 443, "/v1/downloads.json")},
    {"plain http takes port 80", "http://example.com/a", url("http", "example.com", 80, "/a")},
    {"upper-case scheme and host are lowered, path keeps case", "HTTPS://Releases.HALCYON.Example/V1/Downloads.JSON",
     url("https", "releases.halcyon.example", 443, "/V1/Downloads.JSON")},
    {"nothing after the host", "https://example.com", url("https", "example.com", 443, "/")},
    {"query right after the host", "https://example.com?a=1", url("https", "example.com", 443, "/?a=1")},
    {"query kept in the path", "http://127.0.0.1:8000/x?y=1&z=2", url("http", "127.0.0.1", 8000, "/x?y=1&z=2")},
    {"fragment dropped", "https://example.com/a#frag", url("https", "example.com", 443, "/a")},
    {"fragment right after the host", "https://example.com#frag", url("https", "example.com", 443, "/")},
    {"fragment after a query", "https://example.com/a?b#c?d", url("https", "example.com", 443, "/a?b")},
    {"explicit port", "https://example.com:8443/", url("https", "example.com", 8443, "/")},
    {"port 1", "http://example.com:1/", url("http", "example.com", 1, "/")},
    {"port 65535", "https://example.com:65535/", url("https", "example.com", 65535, "/")},
    {"numeric IPv4 host", "http://127.0.0.1/", url("http", "127.0.0.1", 80, "/")},
    {"hyphen and digits in the host", "https://a-1.b-2.example/", url("https", "a-1.b-2.example", 443, "/")},
    {"port with leading zeros", "https://example.com:00443/", url("https", "example.com", 443, "/")},
    {"port 0", "https://example.com:0/", std::nullopt},
    {"port 65536", "https://example.com:65536/", std::nullopt},
    {"port far above the range", "https://example.com:99999999999999999999/", std::nullopt},
    {"empty port", "https://example.com:/", std::nullopt},
    {"port with a letter", "https://example.com:44a/", std::nullopt},
    {"port with a sign", "https://example.com:+443/", std::nullopt},
    {"user name", "https://user@example.com/", std::nullopt},
    {"user and password", "https://user:pw@example.com:443/", std::nullopt},
    {"@ in front of a valid host", "https://@releases.halcyon.example/", std::nullopt},
    {"underscore in the host", "https://my_host.example/", std::nullopt},
    {"space in the host", "https://my host.example/", std::nullopt},
    {"raw UTF-8 host", "https://g\xC3\xA4ste.example/", std::nullopt},
    {"bracketed IPv6", "https://[::1]:443/", std::nullopt},
    {"bracketed IPv6 without port", "https://[::1]/", std::nullopt},
    {"empty authority", "https:///path", std::nullopt},
    {"only a port", "https://:443/", std::nullopt},
    {"file scheme", "file:///etc/passwd", std::nullopt},
    {"ftp scheme", "ftp://example.com/", std::nullopt},
    {"no scheme separator", "example.com/path", std::nullopt},
    {"scheme only", "https://", std::nullopt},
    {"empty text", "", std::nullopt},
    {"too short", "://", std::nullopt},
    {"scheme with a space", " https://example.com/", std::nullopt},
    {"second scheme separator stays in the path", "https://example.com/https://x",
     url("https", "example.com", 443, "/https://x")},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParseUrl, testing::ValuesIn(kParseCases));

// ---- isAllowedUrl -----------------------------------------------------------

struct AllowCase {
    const char* label;
    const char* text;
    std::vector<std::string> hosts;
    bool allowLoopback;
    bool expected;
};

void PrintTo(const AllowCase& c, std::ostream* out) { *out << c.label << ": \"" << c.text << "\""; }

class IsAllowedUrl : public testing::TestWithParam<AllowCase> {};

TEST_P(IsAllowedUrl, AppliesTheTrustRules) {
    const AllowCase& c = GetParam();
    EXPECT_EQ(isAllowedUrl(c.text, c.hosts, c.allowLoopback), c.expected);
}

// Most rows use this one-entry list; rows that need other lists spell them out.
const std::vector<std::string> kRelease = {"releases.halcyon.example"};

const AllowCase kAllowCases[] = {
    {"release host over https", "https://releases.halcyon.example/a.jar", kRelease, false, true},
    {"release host over https on another port", "https://releases.halcyon.example:8443/a.jar", kRelease, false, true},
    {"upper-case host is lowered before comparing", "https://RELEASES.halcyon.example/a.jar", kRelease, false, true},
    {"release host over http", "http://releases.halcyon.example/a.jar", kRelease, false, false},
    {"release host over http with loopback allowed", "http://releases.halcyon.example/a.jar", kRelease, true, false},
    {"another host", "https://evil.example/a.jar", kRelease, false, false},
    {"release host as a suffix", "https://xreleases.halcyon.example/a.jar", kRelease, false, false},
    {"release host as a prefix", "https://releases.halcyon.example.evil/a.jar", kRelease, false, false},
    {"empty host list", "https://releases.halcyon.example/a.jar", {}, false, false},
    {"second host of the list", "https://b.example/", {"a.example", "b.example"}, false, true},
    {"http localhost with loopback", "http://localhost:8000/a.jar", {}, true, true},
    {"http 127.0.0.1 with loopback", "http://127.0.0.1:8000/a.jar", {}, true, true},
    {"http localhost without loopback", "http://localhost:8000/a.jar", kRelease, false, false},
    {"http other loopback address", "http://127.0.0.2/a.jar", {}, true, false},
    {"https localhost not in the list", "https://localhost/a.jar", kRelease, true, false},
    {"https localhost in the list", "https://localhost/a.jar", {"localhost"}, false, true},
    {"unparseable text", "https://user@releases.halcyon.example/", kRelease, true, false},
    {"file address", "file:///tmp/a.jar", kRelease, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, IsAllowedUrl, testing::ValuesIn(kAllowCases));

// ---- urlOrigin and fileUrl ----------------------------------------------------

struct TextCase {
    const char* label;
    std::string input;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.label << ": \"" << c.input << "\""; }

class UrlOrigin : public testing::TestWithParam<TextCase> {};

TEST_P(UrlOrigin, LeavesOutTheDefaultPort) { EXPECT_EQ(urlOrigin(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, UrlOrigin,
                         testing::Values(TextCase{"https on 443", "https://releases.halcyon.example/v1/downloads.json",
                                                  "https://releases.halcyon.example"},
                                         TextCase{"https on explicit 443", "https://example.com:443/x",
                                                  "https://example.com"},
                                         TextCase{"https on 444", "https://example.com:444/x",
                                                  "https://example.com:444"},
                                         TextCase{"http on 80", "http://example.com:80/", "http://example.com"},
                                         TextCase{"http on 443", "http://example.com:443/", "http://example.com:443"},
                                         TextCase{"loopback test server", "http://127.0.0.1:8000/v1/downloads.json",
                                                  "http://127.0.0.1:8000"},
                                         TextCase{"lower-cased", "HTTP://LocalHost:8000", "http://localhost:8000"},
                                         TextCase{"unparseable", "ftp://example.com/", ""},
                                         TextCase{"empty", "", ""}));

class FileUrl : public testing::TestWithParam<TextCase> {};

// A backslash separates folders only where the system says so.
#ifdef _WIN32
const TextCase kBackslash{"backslashes separate folders", "C:\\Users\\G\xC3\xA4ste Spieler\\Downloads",
                          "file:///C:/Users/G%C3%A4ste%20Spieler/Downloads"};
#else
// Here the backslash is one more escaped byte, giving "%5C". The Windows row instead turns each
// backslash into "/" and puts "/" before the drive letter.
const TextCase kBackslash{"a backslash is an ordinary byte", "/home/a\\b", "file:///home/a%5Cb"};
#endif

TEST_P(FileUrl, EncodesReservedBytes) { EXPECT_EQ(fileUrl(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, FileUrl,
    testing::Values(
        TextCase{"non-ASCII and space", "/home/G\xC3\xA4ste Spieler/Downloads",
                 "file:///home/G%C3%A4ste%20Spieler/Downloads"},
        TextCase{"absolute path gets only file://", "/tmp/a.mrpack", "file:///tmp/a.mrpack"},
        TextCase{"plain characters kept", "/a-b.c_d~e:f/G9", "file:///a-b.c_d~e:f/G9"},
        TextCase{"reserved bytes", "/x/#%+()?&=@ ;", "file:///x/%23%25%2B%28%29%3F%26%3D%40%20%3B"},
        kBackslash,
        TextCase{"relative path gets a slash", "rel/a b", "file:///rel/a%20b"},
        TextCase{"empty path", "", "file:///"},
        TextCase{"CJK folder name", "/home/\xE7\x8E\xA9\xE5\xAE\xB6", "file:///home/%E7%8E%A9%E5%AE%B6"},
        TextCase{"control and high bytes", std::string("/\x01\x7F\xFF", 4), "file:///%01%7F%FF"}));

// Rows keep letters, digits, "." and "-" as in version strings, and escape "/", "?", "#", "=",
// "%", space, backslash and non-ASCII bytes. A segment made only of dots is escaped whole ("."
// gives "%2E", ".." gives "%2E%2E"), while dots inside a version stay. Escaping "%" itself ("%41"
// gives "%2541") keeps an escape-like sequence already in the text from being read as one.
class UrlPathSegment : public testing::TestWithParam<TextCase> {};

// A text from the release list becomes one segment of a request's path: it
// can never name another path of the host.
TEST_P(UrlPathSegment, StaysOneSegment) { EXPECT_EQ(urlPathSegment(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlPathSegment,
    testing::Values(TextCase{"plain version kept", "1.21.11", "1.21.11"},
                    TextCase{"pre-release kept", "1.21.11-pre1", "1.21.11-pre1"},
                    TextCase{"traversal", "1.21.5/../../x", "1.21.5%2F..%2F..%2Fx"},
                    TextCase{"query and fragment", "1.21?a=b#c", "1.21%3Fa%3Db%23c"},
                    TextCase{"dot segment", "..", "%2E%2E"},
                    TextCase{"single dot", ".", "%2E"},
                    TextCase{"percent and space", "1 %41", "1%20%2541"},
                    TextCase{"backslash", "a\\b", "a%5Cb"},
                    TextCase{"non-ASCII", "1.21-\xC3\xA9", "1.21-%C3%A9"}));

}  // namespace
}  // namespace halcyon
