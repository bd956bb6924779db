/*
 * Reads the installer update document, a JSON object with a version and optional per-platform
 * download addresses. The document fails only on bad JSON or a version not starting with a digit;
 * a bad platform address just leaves that field empty.
 */
#include "release/installer_update.h"

#include "base/json_document.h"

#include "net/url.h"

namespace halcyon {
namespace {

using Json = JsonDocument;


// The "url" of files.<platform> when it is https on the release server's own
// host; empty otherwise.
std::string platformUrl(const Json& files, const char* platform, std::string_view releaseHost) {
    const auto member = files.find(platform);
    if (member == files.end() || !member->is_object()) return {};
    std::string url = jsonStringAt(*member, "url");
    // One-host list and no loopback: http, another host or a loopback address all give an empty
    // result.
    if (url.empty() || !isAllowedUrl(url, {std::string(releaseHost)}, false)) return {};
    return url;
}

}  // namespace

std::optional<InstallerUpdate> parseInstallerUpdate(std::string_view text, std::string_view releaseHost,
                                                    std::string& error) {
    const Json document = parseJsonDocument(text);
    if (document.is_discarded() || !document.is_object()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    InstallerUpdate update;
    update.version = jsonStringAt(document, "version");
    if (update.version.empty() || update.version.front() < '0' || update.version.front() > '9') {
        error = "no version";
        return std::nullopt;
    }
    if (const auto files = document.find("files"); files != document.end() && files->is_object()) {
        update.windowsUrl = platformUrl(*files, "windows", releaseHost);
        update.linuxUrl = platformUrl(*files, "linux", releaseHost);
    }
    return update;
}

}  // namespace halcyon
