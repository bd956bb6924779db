// Feeds the three parsers of the release subsystem thousands of random and
// mutated documents. Every run is deterministic (a fixed seed and a PRNG of
// our own), and every input must end in a defined result: no crash, no
// exception, and an accepted entry always satisfies the entry rules.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/build_settings.h"
#include "net/url.h"
#include "release/installer_update.h"
#include "release/release.h"
#include "release/versions.h"

namespace halcyon {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kNow = 1748779200;  // 2025-06-01T12:00:00Z
const std::string kHost = settings::releaseHost;

// splitmix64: the same sequence on every platform and library.
class Prng {
public:
    // The seed fixes the whole sequence, so the same seed replays the same documents and a
    // reported failure can be reproduced by running the test again.
    explicit Prng(std::uint64_t seed) : state(seed) {}
    // Each call advances the state by the splitmix64 increment and then mixes it with two
    // xor-shift-multiply rounds and a final xor-shift. Every draw moves the state once, so adding,
    // removing or reordering any call shifts every input generated after it.
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns a value in [0, n); for n == 0 it returns 0 instead of taking a modulo by zero.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }
    // chance(30) is true when below(100) lands on 0..29, which is 30 of 100 outcomes; 0 is never
    // true and 100 is always true.
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        // The vector must not be empty, because below(0) gives index 0; every vector passed in
        // this file is a non-empty constant.
        return items[below(items.size())];
    }

private:
    std::uint64_t state;
};

// ---------------------------------------------------------------------------
// Seeds.

std::string hashOf(char digit) { return std::string(64, digit); }

// The remainders of variant choose each field's form. For example, variant 12 gives the all-'a'
// hash (12 % 3 == 0), channel "beta" (12 % 4 == 0), loader "fabric" (12 % 5 == 2), the lowercase
// file name, an integer sequence and a "Z" timestamp (even), no expiresAt, and the release-host
// URL (12 % 7 == 5).
Json seedEntry(int variant) {
    // The second hash mixes upper and lower case. The entry checks require lowercase on accepted
    // entries, so the parser must either lowercase such an entry or reject it.
    const std::string hash = variant % 3 == 0 ? hashOf('a') : "0123456789ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef";
    Json entry{{"profileId", "halcyon-default"},
               {"channel", variant % 4 == 0 ? "beta" : "stable"},
               {"minecraft", "1.21.11"},
               {"loader", variant % 5 == 0 ? "quilt" : "fabric"},
               {"releaseId", "r" + std::to_string(variant)},
               {"version", "1.0." + std::to_string(variant)},
               {"fileName", variant % 2 == 0 ? "halcyon-1.0.3.jar" : "HALCYON.JAR"},
               {"url", "https://" + kHost + "/artifacts/sha256/" + hash + "/halcyon.jar"},
               {"sha256", hash},
               {"sizeBytes", 21044144 + variant},
               {"publishedAt", variant % 2 == 0 ? "2025-03-04T10:00:00Z" : "2025-03-04T10:00:00.25+02:00"},
               {"requirements", {{"fabricLoader", ">=0.16.5"}, {"fabric", ">=0.15"}, {"java", ">=21"}}},
               {"changelog", {{"en_us", "Notes \xC3\xA9 " + std::to_string(variant)}}}};
    // Even variants carry sequence as a JSON number and odd ones as a string, so both forms reach
    // the parser.
    if (variant % 2 == 0) {
        entry["sequence"] = variant;
    } else {
        entry["sequence"] = std::to_string(variant);
    }
    // Only variants with remainder 1 get an expiry, and it lies far after kNow, so these entries
    // stay unexpired.
    if (variant % 3 == 1) entry["expiresAt"] = "2099-01-01T00:00:00Z";
    // A loopback http address on the list server's origin, which only the loopback source in the
    // list test may accept.
    if (variant % 7 == 3) entry["url"] = "http://127.0.0.1:8000/artifacts/halcyon.jar";
    return entry;
}

// Builds five documents holding 0 to 4 downloads. Variants count * 7 + i keep entries distinct
// across documents; count 3, for example, gives variants 21, 22 and 23. Count 0 yields an empty
// downloads array.
std::vector<Json> releaseSeeds() {
    std::vector<Json> seeds;
    for (int count = 0; count <= 4; ++count) {
        Json document{{"schemaVersion", 1}, {"downloads", Json::array()}};
        for (int i = 0; i < count; ++i) document["downloads"].push_back(seedEntry(count * 7 + i));
        seeds.push_back(document);
    }
    return seeds;
}

// The seeds are a document with https addresses for both platforms on the release host, one with
// only a version, and one with a pre-release/build version and an empty windows address.
std::vector<Json> updateSeeds() {
    return {Json{{"version", "0.2.0"},
                 {"files",
                  {{"windows", {{"url", "https://" + kHost + "/installer/halcyon-0.2.0.exe"}}},
                   {"linux", {{"url", "https://" + kHost + "/installer/halcyon-0.2.0.tar.gz"}}}}}},
            Json{{"version", "0.1.3"}}, Json{{"version", "1.0.0-beta+7"}, {"files", {{"windows", {{"url", ""}}}}}}};
}

// The starting points cover lowercase separators, offsets, a leap second, a leap day with a long
// fraction, a fraction with no digits, and the smallest and largest four-digit years. The
// timestamp test mutates these.
const std::vector<std::string> kTimestampSeeds = {
    "2025-03-04T10:00:00Z",      "2025-03-04t10:00:00z",          "2025-03-04T10:00:00+02:00",
    "1969-12-31T23:59:60-00:00", "2024-02-29T00:00:00.123456Z", "0000-01-01T00:00:00.+14:00",
    "9999-12-31T23:59:59Z"};

// ---------------------------------------------------------------------------
// Random values and mutations.

std::string randomText(Prng& prng) {
    // The values sit on the edges of the entry rules. They include extension case and separators
    // in file names, and URL variants with a port, http, user info, a foreign host or loopback.
    // They also include hashes of 63 and 65 characters, uppercase hashes and hashes with a non-hex
    // digit, and numbers with signs, spaces and leading zeros. The rest are values around the
    // unsigned 64-bit maximum, impossible dates, an embedded NUL, multi-byte UTF-8, and the
    // instants equal to kNow and one second after it.
    static const std::vector<std::string> pool = {
        "", "stable", "beta", "alpha", "Stable", "halcyon-default", "fabric", "1.0.3", "1.0.3+build", "v1",
        "x.jar", ".jar", ".x.jar", "a/b.jar", "a:b.jar", "a\\b.jar", "halcyon.JAR", "halcyon.zip",
        "https://" + kHost + "/a.jar", "https://" + kHost + ":8443/a.jar", "http://" + kHost + "/a.jar",
        "http://127.0.0.1:8000/a.jar", "http://localhost:8000/a.jar", "https://evil.example/a.jar",
        "https://user@" + kHost + "/a.jar", hashOf('f'), hashOf('F'), hashOf('f').substr(1), hashOf('f') + "0",
        hashOf('g'), "42", "0", "0042", "+42", "-1", " 42", "18446744073709551615", "18446744073709551616",
        "99999999999999999999999999", "2025-03-04T10:00:00Z", "2025-06-01T12:00:00Z", "2025-06-01T12:00:01Z",
        "2099-01-01T00:00:00+02:00", "2025-02-31T10:00:00Z", "2025-13-04T10:00:00Z", "yesterday",
        std::string("nul\0inside", 10), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ">=0.16.5", "*"};
    // Pool values are drawn 80% of the time; otherwise the text is 0 to 39 random printable
    // characters.
    if (prng.chance(80)) return prng.pick(pool);
    std::string text;
    const std::size_t length = prng.below(40);
    // 0x20 + below(0x5F) covers 0x20..0x7E, the printable ASCII range.
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(0x20 + prng.below(0x5F));
    return text;
}

// The real field names of both document kinds plus "extra", so random objects collide with fields
// the parsers read.
const std::vector<std::string> kKeys = {"schemaVersion", "downloads", "profileId", "channel",  "minecraft",
                                        "loader",        "releaseId", "version",   "fileName", "url",
                                        "sha256",        "sizeBytes", "sequence",  "publishedAt",
                                        "expiresAt",     "requirements", "changelog", "fabricLoader",
                                        "fabric",        "java",      "en_us",     "files",    "windows",
                                        "linux",         "extra"};

// Past depth 3 only cases 0..6 can be drawn, so arrays (7) and objects (default, 8 and 9) stop
// recursing and the tree stays bounded. Text has two of the case numbers and so comes up twice as
// often as the other kinds.
Json randomValue(Prng& prng, int depth) {
    switch (prng.below(depth > 3 ? 7 : 10)) {
        case 0:
        case 1:
            return randomText(prng);
        case 2: {
            static const std::vector<std::int64_t> ints = {0, 1, -1, 2, 536870912, 536870913, 21044144,
                                                           std::numeric_limits<std::int64_t>::min(),
                                                           std::numeric_limits<std::int64_t>::max()};
            // One time in five the value is the unsigned maximum or one of the two values just
            // below it, none of which fits a signed 64-bit integer.
            if (prng.chance(20)) return std::numeric_limits<std::uint64_t>::max() - prng.below(3);
            return prng.pick(ints);
        }
        case 3: {
            // Includes negative zero, values near the double limits, and integral doubles such as
            // 21044144.0 and 4.2e1 that equal acceptable integers in floating-point form.
            static const std::vector<double> floats = {1.0, 0.5, -0.0, 21044144.0, 1e300, -1e300, 4.2e1, 1e-300};
            return prng.pick(floats);
        }
        case 4:
            return prng.chance(50);
        case 5:
            return nullptr;
        case 6: {
            // Deep nesting, within reason.
            Json nested = randomText(prng);
            // Between 1 and 300 levels; each wraps the previous value in a one-element array or a
            // one-key object.
            const std::size_t levels = 1 + prng.below(300);
            for (std::size_t i = 0; i < levels; ++i) {
                nested = prng.chance(50) ? Json::array({nested}) : Json{{prng.pick(kKeys), nested}};
            }
            return nested;
        }
        case 7: {
            Json array = Json::array();
            const std::size_t count = prng.below(4);
            for (std::size_t i = 0; i < count; ++i) array.push_back(randomValue(prng, depth + 1));
            return array;
        }
        default: {
            Json object = Json::object();
            const std::size_t count = prng.below(5);
            // A repeated key overwrites the earlier member, so the object can end up with fewer
            // than count members.
            for (std::size_t i = 0; i < count; ++i) object[prng.pick(kKeys)] = randomValue(prng, depth + 1);
            return object;
        }
    }
}

// Collects a pointer to every value in pre-order, the root first. The pointers are used only until
// the next change, because editing a container can move its elements.
void collectValues(Json& value, std::vector<Json*>& out) {
    out.push_back(&value);
    if (value.is_structured()) {
        for (Json& child : value) collectValues(child, out);
    }
}

// One change inside a document that stays valid JSON.
void mutateJson(Json& document, Prng& prng) {
    std::vector<Json*> values;
    collectValues(document, values);
    // The root is always collected, so values is never empty and below() gets a positive size.
    Json& target = *values[prng.below(values.size())];
    // Cases 0 and 1 both replace the value, so replacement is twice as likely as each other kind
    // of change.
    switch (prng.below(5)) {
        case 0:
        case 1:
            target = randomValue(prng, 0);  // swap the type or the value
            break;
        case 2:
            if (target.is_object() && !target.empty()) {
                auto it = target.begin();
                std::advance(it, static_cast<std::ptrdiff_t>(prng.below(target.size())));
                const std::string key = it.key();  // a copy: erase moves the elements
                target.erase(key);
            } else if (target.is_array() && !target.empty()) {
                // Arrays lose one element by index; scalars are left as they are.
                target.erase(prng.below(target.size()));
            }
            break;
        case 3:
            if (target.is_object()) {
                target[prng.pick(kKeys)] = randomValue(prng, 0);
            } else if (target.is_array()) {
                // An empty array gains a fresh value; a non-empty one gains a copy of one of its
                // own elements, which produces duplicate download entries.
                target.push_back(target.empty() ? randomValue(prng, 0) : target[prng.below(target.size())]);
            }
            break;
        default:
            // Reversal changes the order of downloads, which affects what the release picker sees
            // first.
            if (target.is_array() && target.size() > 1) std::reverse(target.begin(), target.end());
            break;
    }
}

// Byte-level damage, including NUL bytes and invalid UTF-8.
void mutateBytes(std::string& text, Prng& prng) {
    // Single stray bytes and short byte sequences that are not valid UTF-8, together with JSON
    // punctuation, escape sequences, literals and comment openers.
    static const std::vector<std::string> interesting = {
        std::string(1, '\0'), "\xFF", "\x80", "\xC0\xAF", "\xC3\x28", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80",
        "\xF4\x90\x80\x80", "\xE2\x82", "\"", "\\", "\\u0000", "\\ud800", "{", "}", "[", "]", ",", ":", "-",
        ".", "e", "E+400", "0", "9", " ", "\n", "true", "null", "//", "/*"};
    // Literals beyond the 64-bit integer and double ranges, and number forms the JSON grammar
    // rejects, such as "00", "1.", ".5" and "+1".
    static const std::vector<std::string> hugeNumbers = {
        "18446744073709551616", "18446744073709551615", "-9223372036854775809", "1e400", "-1e400",
        "123456789012345678901234567890", "0.0000000000000000000001", "1E2", "-0", "00", "1.", ".5", "+1"};
    // at ranges over 0..size inclusive, so insertions can land after the last byte.
    const std::size_t at = prng.below(text.size() + 1);
    switch (prng.below(8)) {
        case 0:
            // Flips one bit of one byte.
            if (!text.empty()) text[prng.below(text.size())] ^= static_cast<char>(1u << prng.below(8));
            break;
        case 1:
            text.insert(at, 1, static_cast<char>(prng.below(256)));
            break;
        case 2:
            text.insert(at, prng.pick(interesting));
            break;
        case 3:
            // std::string clips an erase count that runs past the end, so up to 16 bytes go
            // without a bounds check.
            if (!text.empty()) text.erase(prng.below(text.size()), 1 + prng.below(16));
            break;
        case 4:
            if (!text.empty()) {
                const std::size_t from = prng.below(text.size());
                // Copies a slice of up to 64 bytes (substr also clips) and inserts it elsewhere,
                // often duplicating keys or whole entries.
                const std::string slice = text.substr(from, 1 + prng.below(64));
                text.insert(prng.below(text.size() + 1), slice);
            }
            break;
        case 5: {
            // Replace a number token by a huge or odd literal.
            const std::size_t digit = text.find_first_of("0123456789", at);
            if (digit != std::string::npos) {
                // The token runs over digits, dots, exponent letters and signs. For example, in
                // `"sizeBytes":21044144,` a search from before the number finds '2', stops at ','
                // and replaces the whole number.
                std::size_t end = text.find_first_not_of("0123456789.eE+-", digit);
                if (end == std::string::npos) end = text.size();
                text.replace(digit, end - digit, prng.pick(hugeNumbers));
            }
            break;
        }
        case 6: {
            // Invalid UTF-8 or a NUL inside a string value.
            const std::size_t quote = text.find('"', at);
            // The quote found may open or close a string, so the fragment lands either inside a
            // string value or just after one.
            if (quote != std::string::npos) text.insert(quote + 1, prng.pick(interesting));
            break;
        }
        default:
            // Keeps 0..size bytes; 0 leaves an empty document.
            text.resize(prng.below(text.size() + 1));  // truncate
            break;
    }
}

// Up to 199 bytes of any value, with no JSON structure at all.
std::string randomBytes(Prng& prng) {
    std::string text;
    const std::size_t length = prng.below(200);
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(prng.below(256));
    return text;
}

// A seed document changed by JSON-level and/or byte-level mutations, or
// random bytes, or deep nesting around the whole document.
std::string mutatedDocument(const std::vector<Json>& seeds, Prng& prng) {
    // mode splits the runs. Below 5 gives random bytes. 5..44 gives JSON-level changes only, and
    // 45..74 gives JSON-level and then byte-level changes. 75..99 gives byte-level changes to an
    // unchanged seed.
    const std::size_t mode = prng.below(100);
    if (mode < 5) return randomBytes(prng);
    Json document = prng.pick(seeds);
    if (mode < 75) {
        const std::size_t changes = 1 + prng.below(3);
        for (std::size_t i = 0; i < changes; ++i) mutateJson(document, prng);
    }
    // Compact and indented output give the byte mutations different layouts to damage.
    std::string text = document.dump(prng.chance(50) ? -1 : 2);
    if (mode >= 45) {
        const std::size_t changes = 1 + prng.below(4);
        for (std::size_t i = 0; i < changes; ++i) mutateBytes(text, prng);
    }
    if (prng.chance(3)) {
        const std::size_t levels = 1 + prng.below(500);
        // When the closing count is levels / 2 the brackets do not balance; 7 levels, for example,
        // give 7 '[' and 3 ']'.
        text = std::string(levels, '[') + text + std::string(prng.chance(50) ? levels : levels / 2, ']');
    }
    return text;
}

// ---------------------------------------------------------------------------
// The rules an accepted entry must satisfy, checked independently.

bool isLowerHex(const std::string& text) {
    // Exactly 64 characters, each a digit or a lowercase a..f.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Restates the entry rules without using the parser's own checks; SCOPED_TRACE attaches the whole
// document to every failure below.
void expectEntryRules(const Release& r, const ReleaseSource& source, const std::string& document) {
    SCOPED_TRACE(document);
    EXPECT_FALSE(r.profileId.empty());
    EXPECT_FALSE(r.minecraft.empty());
    EXPECT_FALSE(r.loader.empty());
    EXPECT_FALSE(r.version.empty());
    EXPECT_TRUE(r.channel == "stable" || r.channel == "beta" || r.channel == "alpha") << r.channel;

    // ASSERT stops here because the substr below needs at least four characters; requiring more
    // than four also rejects a bare ".jar" with no name.
    ASSERT_GT(r.fileName.size(), 4u);
    std::string extension = r.fileName.substr(r.fileName.size() - 4);
    // Lowercases ASCII only, so "HALCYON.JAR" passes as ".jar".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    EXPECT_EQ(extension, ".jar");
    EXPECT_EQ(r.fileName.find_first_of("/:\\"), std::string::npos) << r.fileName;
    EXPECT_NE(r.fileName.front(), '.');

    // An address passes if it is on the release host without loopback, or, for a source that
    // allows loopback, a loopback address with the same origin as the list URL.
    const bool onReleaseHost = isAllowedUrl(r.url, {source.releaseHost}, false);
    const bool fromListOrigin = source.allowLoopback && isAllowedUrl(r.url, {}, true) &&
                                urlOrigin(r.url) == urlOrigin(source.listUrl);
    EXPECT_TRUE(onReleaseHost || fromListOrigin) << r.url;
    const std::optional<Url> url = parseUrl(r.url);
    ASSERT_TRUE(url.has_value()) << r.url;
    // A second reading of the same rule through the parsed URL: https must be exactly the release
    // host, and any other scheme must be on a loopback host.
    if (url->scheme == "https") {
        EXPECT_EQ(url->host, source.releaseHost);
    } else {
        EXPECT_TRUE(url->host == "127.0.0.1" || url->host == "localhost") << r.url;
    }

    EXPECT_TRUE(isLowerHex(r.sha256)) << r.sha256;
    EXPECT_GE(r.sizeBytes, 1u);
    // The upper bound is 512 MiB; the integer pool holds this value and the one just above it.
    EXPECT_LE(r.sizeBytes, 536870912u);
    // publishedAt may be absent; if present it must be a timestamp parseTimestamp accepts.
    EXPECT_TRUE(r.publishedAt.empty() || parseTimestamp(r.publishedAt).has_value()) << r.publishedAt;
    if (!r.expiresAt.empty()) {
        const std::optional<std::int64_t> expires = parseTimestamp(r.expiresAt);
        ASSERT_TRUE(expires.has_value()) << r.expiresAt;
        // Strictly later than kNow, so an expiry equal to kNow counts as expired; the text pool
        // holds both that instant and one second later.
        EXPECT_GT(*expires, kNow);
    }
}

// These three are the only list-level messages a failed parse may leave.
bool isListMessage(const std::string& error) {
    return error == "the release list is not valid JSON" ||
           error == "the release list uses a format this installer does not know (schemaVersion)" ||
           error == "the release list has no downloads";
}

TEST(ParserRobustness, ReleaseListEndsInADefinedResult) {
    // Each test uses its own fixed seed, so changing the draws in one test does not move the
    // inputs of another.
    Prng prng(0x48414C43594F4E01ULL);
    const std::vector<Json> seeds = releaseSeeds();
    ReleaseSource loopback;
    loopback.listUrl = "http://127.0.0.1:8000/v1/downloads.json";
    loopback.allowLoopback = true;
    // Rounds alternate between the default source and the loopback source, checking each document
    // against one of them.
    const ReleaseSource sources[] = {defaultReleaseSource(settings::releaseHost), loopback};

    std::size_t parsed = 0;
    std::size_t accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string document = mutatedDocument(seeds, prng);
        const ReleaseSource& source = sources[round % 2];
        // The sentinel shows whether the parser wrote an error; it must stay untouched when
        // parsing succeeds.
        std::string error = "untouched";
        std::optional<ReleaseList> list;
        // If the call throws, list stays empty, the failure is recorded and the round ends through
        // the branch below.
        EXPECT_NO_THROW(list = parseReleaseList(document, source, kNow, error)) << document;
        if (!list) {
            EXPECT_TRUE(isListMessage(error)) << error;
            continue;
        }
        ++parsed;
        EXPECT_EQ(error, "untouched");
        for (const Release& release : *list) expectEntryRules(release, source, document);
        accepted += list->size();
        std::optional<Release> picked;
        EXPECT_NO_THROW(picked = pickRelease(*list, source.profileId));
        if (picked) {
            // The picked release must be one of the parsed entries and must belong to the source's
            // profile.
            EXPECT_NE(std::find(list->begin(), list->end(), *picked), list->end());
            EXPECT_EQ(picked->profileId, source.profileId);
        }
        // HasFailure covers every failure so far in this test, so the loop stops after the first
        // bad document.
        if (HasFailure()) break;  // one reported document is enough
    }
    // The mutations must reach the entry checks, not only the JSON parser.
    EXPECT_GT(parsed, 1000u);
    EXPECT_GT(accepted, 1000u);
}

TEST(ParserRobustness, InstallerUpdateEndsInADefinedResult) {
    Prng prng(0x48414C43594F4E02ULL);
    const std::vector<Json> seeds = updateSeeds();
    std::size_t parsed = 0;
    std::size_t withAddress = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string document = mutatedDocument(seeds, prng);
        std::string error = "untouched";
        std::optional<InstallerUpdate> update;
        EXPECT_NO_THROW(update = parseInstallerUpdate(document, settings::releaseHost, error)) << document;
        if (!update) {
            // A failed update parse may leave only one of these two messages.
            EXPECT_TRUE(error == "not valid JSON" || error == "no version") << error;
            continue;
        }
        ++parsed;
        EXPECT_EQ(error, "untouched");
        ASSERT_FALSE(update->version.empty());
        // An accepted version must begin with a digit, so forms like "v1" are rejected.
        EXPECT_TRUE(update->version.front() >= '0' && update->version.front() <= '9') << update->version;
        // An empty address means the platform has no download; only non-empty ones are checked.
        for (const std::string* url : {&update->windowsUrl, &update->linuxUrl}) {
            if (url->empty()) continue;
            ++withAddress;
            // Installer addresses allow no loopback form: only the release host passes, even
            // though the list test allows loopback.
            EXPECT_TRUE(isAllowedUrl(*url, {kHost}, false)) << *url;
        }
        if (HasFailure()) break;
    }
    EXPECT_GT(parsed, 500u);
    // Checks that enough addresses survive parsing for the host rule to be tested.
    EXPECT_GT(withAddress, 100u);
}

// An independent reading of the accepted time stamp form.
std::optional<std::int64_t> oracleTimestamp(const std::string& text) {
    // Accepts a four-digit year, two-digit fields, 'T' or 't', an optional fraction of zero or
    // more digits (so a bare "." matches), and 'Z', 'z' or a ±hh:mm offset. The offset's digits
    // are not range-checked.
    static const std::regex form(R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})[Tt]([0-9]{2}):([0-9]{2}):([0-9]{2})(\.[0-9]*)?([Zz]|([+-])([0-9]{2}):([0-9]{2}))$)");
    std::smatch m;
    if (text.find('\0') != std::string::npos || !std::regex_match(text, m, form)) return std::nullopt;
    const int month = std::stoi(m[2]), day = std::stoi(m[3]), hour = std::stoi(m[4]), minute = std::stoi(m[5]),
              second = std::stoi(m[6]);
    // Allows second 60 for a leap second, and day 31 in every month, which the date step below
    // carries forward.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    // The calendar of <chrono> carries a day past the month's end into the next month, as timegm does
    // (and runs where timegm is missing).
    const std::chrono::sys_days date =
        std::chrono::sys_days{std::chrono::year{std::stoi(m[1])} / month / 1} + std::chrono::days{day - 1};
    // A leap second of 60 adds a full minute of seconds, so :60 reads the same as :00 of the next
    // minute.
    std::int64_t seconds = static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 + hour * 3600 +
                           minute * 60 + second;
    if (m[9].matched) {
        const std::int64_t offset = std::stoi(m[10]) * 3600 + std::stoi(m[11]) * 60;
        // A '+' offset is subtracted and a '-' offset is added. For example, 10:00+02:00 gives
        // 08:00 UTC.
        seconds -= m[9] == "-" ? -offset : offset;
    }
    return seconds;
}

TEST(ParserRobustness, TimestampMatchesAnIndependentReading) {
    Prng prng(0x48414C43594F4E03ULL);
    // Digits appear twice, so they are drawn about twice as often as the separators; the space
    // checks that padding is rejected.
    static const std::string alphabet = "0123456789-:TtZz+.0123456789 ";
    std::size_t accepted = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string text;
        // Every tenth round is 15 to 34 characters drawn from the alphabet; the others change a
        // seed zero to two times.
        if (round % 10 == 0) {
            const std::size_t length = 15 + prng.below(20);
            for (std::size_t i = 0; i < length; ++i) text += alphabet[prng.below(alphabet.size())];
        } else {
            text = prng.pick(kTimestampSeeds);
            const std::size_t changes = prng.below(3);
            for (std::size_t i = 0; i < changes; ++i) {
                const std::size_t at = prng.below(text.size() + 1);
                switch (prng.below(4)) {
                    case 0:
                        if (at < text.size()) text[at] = alphabet[prng.below(alphabet.size())];
                        break;
                    case 1:
                        text.insert(at, 1, prng.chance(80) ? alphabet[prng.below(alphabet.size())]
                                                           : static_cast<char>(prng.below(256)));
                        break;
                    case 2:
                        if (at < text.size()) text.erase(at, 1);
                        break;
                    default:
                        if (at < text.size()) text[at] = static_cast<char>('0' + prng.below(10));
                        break;
                }
            }
        }
        std::optional<std::int64_t> seconds;
        EXPECT_NO_THROW(seconds = parseTimestamp(text)) << text;
        // Comparing optionals requires both readings to reject, or both to accept with the same
        // second count.
        EXPECT_EQ(seconds, oracleTimestamp(text)) << "\"" << text << "\"";
        if (seconds) ++accepted;
        if (HasFailure()) break;
    }
    // More than 1000 acceptances show the mutations stay near the valid form instead of producing
    // only rejects.
    EXPECT_GT(accepted, 1000u);
}

TEST(ParserRobustness, VersionOrderIsAntisymmetricOnRandomTexts) {
    Prng prng(0x48414C43594F4E04ULL);
    // Version characters plus one letter in each case; one character in twenty is an arbitrary
    // byte.
    static const std::string alphabet = "0123456789.-+aZ";
    for (int round = 0; round < 3000; ++round) {
        std::string a;
        std::string b;
        for (std::string* text : {&a, &b}) {
            const std::size_t length = prng.below(12);
            for (std::size_t i = 0; i < length; ++i) {
                *text += prng.chance(95) ? alphabet[prng.below(alphabet.size())] : static_cast<char>(prng.below(256));
            }
        }
        const int forward = compareVersions(a, b);
        // Only -1, 0 and 1 are allowed, so the next check can negate the result exactly.
        EXPECT_TRUE(forward >= -1 && forward <= 1);
        // Swapping the arguments must negate the result, and a text compared with itself must give
        // 0.
        EXPECT_EQ(forward, -compareVersions(b, a)) << a << " / " << b;
        EXPECT_EQ(compareVersions(a, a), 0) << a;
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace halcyon
