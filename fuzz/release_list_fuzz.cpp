// The release list from the release server (or a loopback list): every
// accepted entry satisfies the entry rules, and the chosen release is one of
// them, for the list's own profile.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "net/url.h"
#include "release/release.h"

namespace {

using namespace halcyon;

// Fixed clock for each run: expiry checks compare against this instead of the real time, so the
// same input always gets the same verdict.
constexpr std::int64_t kNow = 1748779200;  // 2025-06-01T12:00:00Z
constexpr const char* kHost = "releases.halcyon.example";

// True only for exactly 64 characters, each a digit or a lowercase a–f, so an uppercase digest
// fails even when its value is right.
bool isLowerHex(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Needs more than four characters, so a bare ".jar" is refused. A leading dot or any '/', ':' or
// '\' also fails. The last four characters are lowercased by adding 32 to A–Z, so "Mod.JAR"
// passes.
bool hasJarName(const std::string& name) {
    if (name.size() <= 4 || name.front() == '.' || name.find_first_of("/:\\") != std::string::npos) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return extension == ".jar";
}

void checkEntryRules(const Release& r, const ReleaseSource& source) {
    FUZZ_CHECK(!r.profileId.empty() && !r.minecraft.empty() && !r.loader.empty() && !r.version.empty());
    FUZZ_CHECK(r.channel == "stable" || r.channel == "beta" || r.channel == "alpha");
    FUZZ_CHECK(hasJarName(r.fileName));
    const std::optional<Url> url = parseUrl(r.url);
    FUZZ_CHECK(url.has_value());
    if (url->scheme == "https") {
        FUZZ_CHECK(url->host == source.releaseHost);
    } else {
        FUZZ_CHECK(source.allowLoopback && (url->host == "127.0.0.1" || url->host == "localhost"));
        FUZZ_CHECK(urlOrigin(r.url) == urlOrigin(source.listUrl));
    }
    FUZZ_CHECK(isLowerHex(r.sha256));
    FUZZ_CHECK(r.sizeBytes >= 1 && r.sizeBytes <= 536870912u);
    FUZZ_CHECK(r.publishedAt.empty() || parseTimestamp(r.publishedAt).has_value());
    if (!r.expiresAt.empty()) {
        const std::optional<std::int64_t> expires = parseTimestamp(r.expiresAt);
        // An expiry must parse and lie strictly after kNow, so an entry expiring exactly at kNow
        // must not have been accepted.
        FUZZ_CHECK(expires && *expires > kNow);
    }
}

// The only errors a refused list may report; any other text on failure fails the check.
bool isListMessage(const std::string& error) {
    return error == "the release list is not valid JSON" ||
           error == "the release list uses a format this installer does not know (schemaVersion)" ||
           error == "the release list has no downloads";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ReleaseSource sources[] = {
        defaultReleaseSource(kHost),
        {"http://127.0.0.1:8000/v1/downloads.json", "halcyon-default", kHost, true},
    };
    for (const ReleaseSource& source : sources) {
        std::string error;
        const std::optional<ReleaseList> list = parseReleaseList(fuzz::asText(data, size), source, kNow, error);
        if (!list) {
            FUZZ_CHECK(isListMessage(error));
            continue;
        }
        for (const Release& release : *list) checkEntryRules(release, source);
        // A pick must belong to this source's profile and be an element of the list. No pick is
        // allowed only when no entry has that profile.
        const std::optional<Release> picked = pickRelease(*list, source.profileId);
        if (picked) {
            FUZZ_CHECK(picked->profileId == source.profileId);
            FUZZ_CHECK(std::find(list->begin(), list->end(), *picked) != list->end());
        } else {
            FUZZ_CHECK(std::none_of(list->begin(), list->end(),
                                    [&](const Release& r) { return r.profileId == source.profileId; }));
        }
    }
    return 0;
}
