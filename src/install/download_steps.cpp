// The first three steps of every install: read the list again, download the
// jar into memory while hashing it, and check size and digest.
#include <chrono>

#include "install/install_job.h"
#include "install/install_plan.h"
#include "install/sha256.h"
#include "net/http.h"
#include "release/labels.h"
#include "release/versions.h"

namespace halcyon {
namespace {

// Passed as maxBytes, so the list fetch is limited to 1 MiB.
constexpr std::uint64_t kListLimit = 1048576;

// Whole seconds since the system clock's epoch, given to parseReleaseList as the time of reading.
std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool InstallJob::readManifest(std::string& stepMessage) {
    net::Options options;
    options.maxBytes = kListLimit;
    // Reads the atomic flag, so a cancel set from another thread reaches the transfer.
    options.cancelled = [this] { return cancelled.load(); };
    std::string text;
    const net::Result result = net::getText(request.source.listUrl, text, options);
    if (!result.ok) {
        stepMessage = "Couldn't read the release list: " + result.message + ".";
        return false;
    }
    std::string error;
    const std::optional<ReleaseList> list = parseReleaseList(text, request.source, secondsNow(), error);
    if (!list) {
        stepMessage = "The release list can't be used: " + error + ".";
        return false;
    }
    const std::optional<Release> chosen = pickRelease(*list, request.source.profileId);
    if (!chosen) {
        stepMessage = "The release list has no version of HALCYON to install right now.";
        return false;
    }
    // From here the lock is held, because snapshots on other threads read the release and the step
    // labels.
    std::lock_guard guard(lock);
    // Only a different sequence or digest counts as a new release; the download and check steps
    // then get new labels, so the plan shows what will actually be fetched and compared.
    if (chosen->sequence != request.release.sequence || chosen->sha256 != request.release.sha256) {
        request.release = *chosen;
        for (InstallStep& step : steps) {
            if (step.kind == StepKind::DownloadFile) {
                step.label = "Download HALCYON " + displayVersion(chosen->version);
                step.detail = chosen->fileName;
            } else if (step.kind == StepKind::VerifyFile) {
                step.detail = shortChecksum(chosen->sha256);
            }
        }
    }
    return true;
}

bool InstallJob::download(std::string& stepMessage) {
    // The release only changes in readManifest, on this same thread.
    const Release release = [this] {
        std::lock_guard guard(lock);
        return request.release;
    }();
    // Clearing first means a retry never appends to an earlier attempt's bytes.
    fileData.clear();
    fileData.reserve(release.sizeBytes);
    Sha256 hasher;

    net::Options options;
    options.maxBytes = release.sizeBytes;
    options.cancelled = [this] { return cancelled.load(); };
    // Runs while the transfer is in progress; the text and fraction are computed before locking,
    // so the lock is held only for the two stores.
    options.progress = [this, &release](std::uint64_t received, std::uint64_t) {
        const std::string text = progressDetail(received, release.sizeBytes);
        const float fraction =
            release.sizeBytes > 0 ? static_cast<float>(static_cast<double>(received) / release.sizeBytes) : 0.0f;
        std::lock_guard guard(lock);
        stepFraction = fraction;
        status = text;
    };
    const net::Result result = net::fetch(release.url, options, [this, &hasher](const char* data, std::size_t size) {
        fileData.append(data, size);
        hasher.update(data, size);
        return true;
    });
    if (result.ok) {
        fileSha256 = hasher.hexDigest();
        return true;
    }
    // A transfer that reports "cancelled" gets the shared cancel message; any other failure is
    // reported as a download error with the transfer's text.
    stepMessage = result.message == "cancelled" ? kCancelledMessage : "Couldn't download HALCYON: " + result.message + ".";
    fileData.clear();
    fileData.shrink_to_fit();
    return false;
}

bool InstallJob::verifyFile(std::string& stepMessage) {
    const Release release = [this] {
        std::lock_guard guard(lock);
        return request.release;
    }();
    // A size match alone is not enough; the hex digest must also equal the list's, so both a short
    // and an altered file are rejected.
    if (fileData.size() == release.sizeBytes && fileSha256 == release.sha256) return true;
    stepMessage =
        "The downloaded file doesn't match the release list's checksum, so it wasn't installed. Try again in a moment.";
    fileData.clear();
    fileData.shrink_to_fit();
    return false;
}

}  // namespace halcyon
