// The HALCYON entry in the Minecraft Launcher's list of installations.
#include "install/destinations/minecraft_launcher.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/clock.h"
#include "base/json_document.h"

#include "install/destinations/launcher_probe.h"
#include "files/safe_file.h"
#include "launchers/launcher_folders.h"

namespace halcyon {
namespace {

using Json = JsonDocument;

}  // namespace

std::string formatProfileTime(std::time_t time) {
    // The calendar of std::chrono: UTC on every system, no thread-unsafe C call.
    using namespace std::chrono;
    const sys_seconds instant{seconds(time)};
    // floor rather than a cast keeps the time of day in 0 to 86399 seconds for times before 1970:
    // -1 gives day 1969-12-31 and 23:59:59, 0 gives "1970-01-01T00:00:00.000Z".
    const sys_days day = floor<days>(instant);
    const year_month_day date(day);
    const hh_mm_ss clock(instant - day);
    // A year outside the calendar's range gives an empty string before anything is formatted.
    if (!date.ok()) return {};
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.000Z", static_cast<int>(date.year()),
                                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                     static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                                     static_cast<int>(clock.seconds().count()));
    // snprintf returns the length it needed, so 64 or more means truncation and also gives an
    // empty string.
    return length > 0 && static_cast<std::size_t>(length) < sizeof text ? std::string(text, static_cast<std::size_t>(length))
                                                                         : std::string();
}

std::optional<std::string> editLauncherProfiles(std::string_view text, const LauncherProfileEntry& entry,
                                                std::string& error) {
    Json document = parseJsonDocument(text);
    // Unparseable text or a top-level value that isn't an object yields nullopt, and the caller
    // writes nothing.
    if (document.is_discarded() || !document.is_object()) {
        error = "launcher_profiles.json could not be read";
        return std::nullopt;
    }
    // A missing "profiles" is created as null and made an empty object; an existing value of
    // another kind, such as an array, is an error rather than being replaced.
    Json& profiles = document["profiles"];
    if (profiles.is_null()) profiles = Json::object();
    if (!profiles.is_object()) {
        error = "launcher_profiles.json has an unexpected layout";
        return std::nullopt;
    }
    // Other profiles and unknown keys of this entry are kept; an entry that isn't an object is
    // replaced entirely.
    Json& profile = profiles[entry.id];
    if (!profile.is_object()) profile = Json::object();
    // created is set only once, so a reinstall keeps the first creation time while lastUsed moves
    // to now.
    if (!profile.contains("created")) profile["created"] = entry.created;
    profile["icon"] = entry.icon;
    profile["lastUsed"] = entry.created;
    profile["lastVersionId"] = entry.lastVersionId;
    profile["name"] = entry.name;
    profile["type"] = "custom";
    // An empty gameDir removes a folder left by an earlier install.
    if (entry.gameDir.empty()) {
        profile.erase("gameDir");
    } else {
        profile["gameDir"] = entry.gameDir;
    }
    return dumpJsonDocument(document);
}

bool launcherReadyForInstallation(const InstallDestination& destination, std::string& message) {
    // Checked before the files: a running launcher would overwrite the edit when it closes.
    if (isMinecraftLauncherRunning()) {
        message = "The Minecraft Launcher is open. Close it, then install again: it rewrites its list of "
                  "installations when it closes, which would remove HALCYON's.";
        return false;
    }
    for (const char* name : kLauncherProfileFiles) {
        std::error_code error;
        // One existing profile file is enough; an error while checking counts as absent.
        if (std::filesystem::is_regular_file(pathFromUtf8(destination.path) / name, error)) return true;
    }
    message = kNoProfileListMessage;
    return false;
}

bool addLauncherInstallation(const InstallDestination& destination, const std::string& versionId,
                             const std::string& profileIcon, std::string& stepMessage) {
    LauncherProfileEntry entry;
    entry.created = formatProfileTime(static_cast<std::time_t>(secondsSinceEpoch()));
    entry.lastVersionId = versionId;
    entry.icon = profileIcon;
    // Only when both flags are set does the entry get "<destination>/halcyon" as its folder;
    // otherwise gameDir stays empty and an older one is erased.
    if (destination.createInstallation && destination.ownGameFolder) {
        entry.gameDir = pathToDisplay(pathFromUtf8(joinPath(destination.path, {"halcyon"})));
    }

    bool updated = false;
    // Every existing file is edited, in kLauncherProfileFiles order; a failure on the second
    // returns false with the first already changed.
    for (const char* name : kLauncherProfileFiles) {
        const std::filesystem::path file = pathFromUtf8(destination.path) / name;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        std::string content;
        if (!readWholeFile(file, content, stepMessage)) return false;
        std::filesystem::path backup = file;
        // For example launcher_profiles.json.halcyon-backup, overwritten on each install, so it
        // holds the content from just before this edit.
        backup += ".halcyon-backup";
        // The backup may hold what the original holds (legacy launchers keep
        // account tokens there): it gets the original's permission bits.
        if (!writeFileSafely(backup, content.data(), content.size(), stepMessage, file)) return false;
        std::string editError;
        const std::optional<std::string> edited = editLauncherProfiles(content, entry, editError);
        if (!edited) {
            // The edit is computed before any write, so on this path the original file is
            // untouched.
            stepMessage = editError + ". It was left as it was.";
            return false;
        }
        if (!writeFileSafely(file, edited->data(), edited->size(), stepMessage)) return false;
        updated = true;
    }
    // Reached when neither file exists as a regular file any more.
    if (!updated) {
        stepMessage = kNoProfileListMessage;
        return false;
    }
    return true;
}

}  // namespace halcyon
