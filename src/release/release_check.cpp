/*
 * Runs one release check on a worker thread that the constructor starts. The worker fetches the
 * list, parses it against the source, picks a release, then publishes state, release and message
 * under the lock. After that, when an update URL is set and no stop was asked, it fetches the
 * installer update document and publishes its version and download link. The destructor sets
 * stopping, which the transfer's cancel hook reads, and joins. snapshot copies every published
 * field under the same lock.
 */
#include "release/release_check.h"

#include <utility>

#include "base/clock.h"
#include "net/http.h"
#include "release/installer_update.h"

namespace halcyon {

ReleaseCheck::ReleaseCheck(ReleaseSource source, std::string updateUrl)
    : source(std::move(source)), updateUrl(std::move(updateUrl)) {
    // Every other member is initialised by now; the worker may read them at once.
    thread = std::thread(&ReleaseCheck::run, this);
}

ReleaseCheck::~ReleaseCheck() {
    // Setting stopping before the join lets a transfer in progress end early through the cancelled
    // callback; the join then waits for run to return.
    stopping.exchange(true);
    if (thread.joinable()) thread.join();
}

ReleaseCheckSnapshot ReleaseCheck::snapshot() const {
    std::lock_guard<std::mutex> guard(lock);
    ReleaseCheckSnapshot copy;
    copy.state = state;
    copy.release = release;
    copy.message = message;
    copy.latestVersion = latestVersion;
    copy.latestUrl = latestUrl;
    return copy;
}

void ReleaseCheck::run() {
    net::Options options;
    // Caps each download at 1 MiB (1048576 bytes); both fetches share these options and the cancel
    // hook.
    options.maxBytes = 1048576;
    options.cancelled = [this] { return stopping.load(); };

    // Starts as Failed, so every path that doesn't pick a release publishes Failed with the
    // message set below.
    ReleaseCheckState outcome = ReleaseCheckState::Failed;
    std::optional<Release> chosen;
    std::string outcomeMessage;

    std::string body;
    const net::Result fetched = net::getText(source.listUrl, body, options);
    if (fetched.ok) {
        const std::int64_t now = secondsSinceEpoch();
        std::string error;
        if (const std::optional<ReleaseList> list = parseReleaseList(body, source, now, error)) {
            chosen = pickRelease(*list, source.profileId);
            if (chosen) {
                outcome = ReleaseCheckState::Found;
            } else {
                // The list parsed, but pickRelease chose nothing for this profile.
                outcomeMessage = "no version of HALCYON is available right now";
            }
        } else {
            outcomeMessage = error;
        }
    } else {
        outcomeMessage = fetched.message;
    }

    {
        std::lock_guard<std::mutex> guard(lock);
        state = outcome;
        release = std::move(chosen);
        message = std::move(outcomeMessage);
        // Cleared here and filled only after the second fetch succeeds, so a snapshot taken in
        // between sees the release with no update information.
        latestVersion.clear();
        latestUrl.clear();
    }

    // Any failure in the update check returns silently and leaves latestVersion and latestUrl
    // empty.
    if (updateUrl.empty() || stopping.load()) return;
    std::string document;
    if (!net::getText(updateUrl, document, options).ok) return;
    std::string error;
    const std::optional<InstallerUpdate> update = parseInstallerUpdate(document, source.releaseHost, error);
    if (!update) return;
    std::lock_guard<std::mutex> guard(lock);
    latestVersion = update->version;
    latestUrl = downloadForThisSystem(*update);
}

}  // namespace halcyon
