// The release list document, the release record and the choice of release.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halcyon {

// Where releases come from and which download hosts are trusted.
struct ReleaseSource {
    std::string listUrl;
    std::string profileId = "halcyon-default";
    std::string releaseHost;     // the only host release files are accepted from over HTTPS
    bool allowLoopback = false;  // also plain-HTTP files from the list's own loopback origin
};

// The release server's own list: "https://" + releaseHost + "/v1/downloads.json".
ReleaseSource defaultReleaseSource(std::string_view releaseHost);

struct Release {
    std::string profileId;
    std::string channel;
    std::string minecraft;
    std::string loader;
    std::string releaseId;
    std::string version;
    std::string fileName;
    std::string url;
    std::uint64_t sizeBytes = 0;
    std::string sha256;
    std::string publishedAt;
    std::string expiresAt;
    std::uint64_t sequence = 0;
    std::string loaderRequirement;
    std::string javaRequirement;
    std::string changelog;

    bool operator==(const Release&) const = default;
};

using ReleaseList = std::vector<Release>;

// Accepted entries in document order, or nothing with error set to one of
// the three document-level messages. now: seconds since 1970 (UTC).
std::optional<ReleaseList> parseReleaseList(std::string_view text, const ReleaseSource& source,
                                            std::int64_t now, std::string& error);

// Stable before beta before alpha; within a channel the highest sequence,
// then the latest publication, then the highest version, then the first.
std::optional<Release> pickRelease(const ReleaseList& list, std::string_view profileId);

// RFC 3339 date-time to seconds since 1970, or nothing.
std::optional<std::int64_t> parseTimestamp(std::string_view text);

}  // namespace halcyon
