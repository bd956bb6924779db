/*
 * Reads the release list again and picks a release, downloads the chosen jar into memory while
 * hashing it, then checks the download's size and SHA-256 against the list. rereadReleaseList
 * writes picked only when fetching, parsing and picking all succeed. downloadRelease fills jar and
 * sha256, and checkDownload then compares them with the release. Both of those free jar on
 * failure, so a failed run holds no large buffer. Callers run them in that order, passing the same
 * jar and digest along.
 */
#include "install/download.h"

#include "base/clock.h"
#include "base/large_buffer.h"
#include "files/sha256.h"
#include "net/http.h"

namespace halcyon {
namespace {

// Passed as maxBytes, so the list fetch is limited to 1 MiB (1048576 bytes).
constexpr std::uint64_t kListLimit = 1048576;

}  // namespace

bool rereadReleaseList(const ReleaseSource& source, const CancelCheck& cancelled, Release& picked,
                       std::string& message) {
    net::Options options;
    options.maxBytes = kListLimit;
    options.cancelled = cancelled;
    std::string text;
    const net::Result result = net::getText(source.listUrl, text, options);
    if (!result.ok) {
        message = "Couldn't read the release list: " + result.message + ".";
        return false;
    }
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(text, source, secondsSinceEpoch(), error);
    if (!list) {
        message = "The release list can't be used: " + error + ".";
        return false;
    }
    const std::optional<Release> chosen = pickRelease(*list, source.profileId);
    if (!chosen) {
        message = "The release list has no version of HALCYON to install right now.";
        return false;
    }
    // picked is written only here, so on any failure the caller's release stays as it was.
    picked = *chosen;
    return true;
}

bool downloadRelease(const Release& release, const CancelCheck& cancelled,
                     const std::function<void(std::uint64_t received)>& progress, std::string& jar,
                     std::string& sha256, std::string& message) {
    jar.clear();
    // Reserving the announced size lets the appends below fill one allocation; adviseLargeBuffer
    // needs that capacity to exist first.
    jar.reserve(release.sizeBytes);
    // Filled 4 KiB page by 4 KiB page, a download of tens of MiB spends much of its time in page faults.
    adviseLargeBuffer(jar.data(), jar.capacity());
    Sha256 hasher;
    net::Options options;
    // The announced size also serves as the transfer limit.
    options.maxBytes = release.sizeBytes;
    options.cancelled = cancelled;
    // Adapts the two-value progress callback to the caller's one-value form, dropping the second
    // value.
    options.progress = [&progress](std::uint64_t received, std::uint64_t) { progress(received); };
    const net::Result result = net::fetch(release.url, options, [&jar, &hasher](const char* data, std::size_t size) {
        jar.append(data, size);
        hasher.update(data, size);
        // Each chunk goes to both the buffer and the hasher, so the digest covers exactly the
        // bytes kept; returning true lets the transfer go on.
        return true;
    });
    if (result.ok) {
        sha256 = hasher.hexDigest();
        return true;
    }
    // A cancelled run explains itself; the transfer's own text would only repeat it.
    if (!result.cancelled) message = "Couldn't download HALCYON: " + result.message + ".";
    // shrink_to_fit after clear actually gives the reserved memory back.
    jar.clear();
    jar.shrink_to_fit();
    return false;
}

bool checkDownload(const Release& release, std::string& jar, const std::string& sha256, std::string& message) {
    // Both must hold: a download cut short fails the size check even before the digest is
    // compared.
    if (jar.size() == release.sizeBytes && sha256 == release.sha256) return true;
    message =
        "The downloaded file doesn't match the release list's checksum, so it wasn't installed. Try again in a moment.";
    jar.clear();
    jar.shrink_to_fit();
    return false;
}

}  // namespace halcyon
