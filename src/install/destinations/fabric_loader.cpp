// Choosing a Fabric Loader version for the release and writing Fabric's
// launcher profile into the Minecraft Launcher's versions folder.
#include "install/destinations/fabric_loader.h"

#include "base/json_document.h"

#include "files/safe_file.h"
#include "net/http.h"
#include "net/url.h"
#include "release/versions.h"

namespace halcyon {
namespace {

using Json = JsonDocument;

bool isAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The chosen version becomes a segment of the profile's address, so only
// plain version characters are taken; anything else ("/", "?", "..") could
// point the request somewhere else.
bool isPlainVersion(std::string_view version) {
    // Must start with a letter or digit, so a leading dot, dash or plus is refused; "0.16.9"
    // passes and "../x" fails.
    if (version.empty() || !isAsciiAlphanumeric(version.front())) return false;
    for (char c : version) {
        if (!isAsciiAlphanumeric(c) && c != '.' && c != '-' && c != '+' && c != '_') return false;
    }
    return true;
}

// Only the Minecraft version is escaped as a path segment; the loader version that
// writeFabricProfile appends later is not.
std::string loaderListUrl(const std::string& fabricMeta, const std::string& minecraft) {
    return fabricMeta + "/v2/versions/loader/" + urlPathSegment(minecraft);
}

}  // namespace

// Parses Fabric's loader list and returns the highest plain version that meets the requirement,
// preferring stable ones. Entries of the wrong shape are skipped rather than failing the whole
// list.
std::optional<std::string> selectLoaderVersion(std::string_view listText, std::string_view requirement,
                                               std::string& error) {
    const Json list = parseJsonDocument(listText);
    if (list.is_discarded() || !list.is_array()) {
        error = "Fabric's version list could not be read";
        return std::nullopt;
    }
    std::string bestStable;
    std::string bestAny;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        const auto loader = element.find("loader");
        if (loader == element.end() || !loader->is_object()) continue;
        const auto version = loader->find("version");
        if (version == loader->end() || !version->is_string()) continue;
        const std::string& v = version->get_ref<const std::string&>();
        if (!isPlainVersion(v) || !satisfiesRequirement(v, requirement)) continue;
        const auto stableValue = loader->find("stable");
        // A missing or non-boolean stable field counts as not stable.
        const bool stable = stableValue != loader->end() && stableValue->is_boolean() && stableValue->get<bool>();
        // A result of 1 from compareVersions means v is higher, so among equal versions the first
        // one seen stays. With a stable 0.15.11 and a newer unstable 0.16.0, bestAny ends as
        // 0.16.0 and bestStable as 0.15.11, which is returned.
        if (bestAny.empty() || compareVersions(v, bestAny) == 1) bestAny = v;
        if (stable && (bestStable.empty() || compareVersions(v, bestStable) == 1)) bestStable = v;
    }
    if (!bestStable.empty()) return bestStable;
    if (!bestAny.empty()) return bestAny;
    // Reached when no entry passed the checks, an empty list included.
    error = "Fabric has no loader version that matches " + std::string(requirement);
    return std::nullopt;
}

std::optional<std::string> readProfileId(std::string_view profileText, std::string& error) {
    const Json profile = parseJsonDocument(profileText);
    if (!profile.is_object()) {
        error = "Fabric's launcher profile could not be read";
        return std::nullopt;
    }
    const auto id = profile.find("id");
    if (id == profile.end() || !id->is_string()) {
        error = "Fabric's launcher profile could not be read";
        return std::nullopt;
    }
    const std::string& text = id->get_ref<const std::string&>();
    // The id names a folder and a file in the launcher's versions folder.
    // Control characters are refused too: a NUL would cut the path short.
    bool unexpected = text.empty() || text.front() == '.';
    // One '/', '\\', ':' or byte below 0x20 anywhere refuses the id; "fabric-loader-0.16.9-1.21"
    // passes and "../x" already fails on its leading dot.
    for (char c : text) {
        unexpected |= c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    }
    if (unexpected) {
        error = "Fabric's launcher profile has an unexpected id";
        return std::nullopt;
    }
    return text;
}

// Fetches the loader list for release.minecraft and stores the chosen version in loaderVersion. On
// any failure it returns false, leaves loaderVersion untouched and puts a sentence for the player
// in message.
bool chooseLoaderVersion(const std::string& fabricMeta, const Release& release, const CancelCheck& cancelled,
                         std::string& loaderVersion, std::string& message) {
    net::Options options;
    // The cancel check travels with the request, so the download can be stopped while it runs.
    options.cancelled = cancelled;
    std::string text;
    const net::Result result = net::getText(loaderListUrl(fabricMeta, release.minecraft), text, options);
    if (!result.ok) {
        message = "Couldn't read Fabric's versions: " + result.message + ".";
        return false;
    }
    std::string error;
    const std::optional<std::string> version = selectLoaderVersion(text, release.loaderRequirement, error);
    if (!version) {
        message = error + ".";
        return false;
    }
    loaderVersion = *version;
    return true;
}

// Downloads the chosen loader's profile, takes its id and writes the downloaded text unchanged to
// versions/<id>/<id>.json under the launcher folder. versionId is set before the write, so it
// holds the id even when writing fails.
bool writeFabricProfile(const std::string& fabricMeta, const Release& release, const std::string& loaderVersion,
                        const std::string& launcherFolder, const CancelCheck& cancelled, std::string& versionId,
                        std::string& message) {
    net::Options options;
    options.cancelled = cancelled;
    std::string body;
    // The address extends the loader list's, for example
    // <meta>/v2/versions/loader/1.21/0.16.9/profile/json.
    const net::Result result = net::getText(
        loaderListUrl(fabricMeta, release.minecraft) + "/" + loaderVersion + "/profile/json", body, options);
    if (!result.ok) {
        message = "Couldn't download Fabric Loader's profile: " + result.message + ".";
        return false;
    }
    std::string error;
    const std::optional<std::string> id = readProfileId(body, error);
    if (!id) {
        message = error + ".";
        return false;
    }
    versionId = *id;
    // The checked id names both the folder and the file's stem.
    const std::filesystem::path file =
        pathFromUtf8(launcherFolder) / "versions" / pathFromUtf8(*id) / pathFromUtf8(*id + ".json");
    // The write's result is the result of the whole step; message is handed on for it to fill.
    return writeFileSafely(file, body.data(), body.size(), message);
}

}  // namespace halcyon
