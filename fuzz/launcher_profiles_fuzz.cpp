// The Minecraft Launcher's launcher_profiles.json, edited as an install
// edits it: in memory, and on disk in a private folder (with its backup).
// An edit keeps everything the player had: every other key and every other
// installation exactly as it was, and the edited file parses again. A failed
// edit leaves the file as it was.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json_document.h"
#include "fuzz_support.h"
#include "install/destinations/minecraft_launcher.h"

namespace {

using namespace halcyon;

constexpr const char* kVersionId = "fabric-loader-0.16.5-1.21.11";

// The document without the edited installation, for comparing the rest.
JsonDocument withoutEntry(JsonDocument document, const std::string& id) {
    if (document.contains("profiles") && document["profiles"].is_object()) document["profiles"].erase(id);
    if (document.contains("profiles") && document["profiles"].empty()) document.erase("profiles");
    return document;
}

void checkEdited(const JsonDocument& before, const std::string& editedText, const LauncherProfileEntry& entry) {
    const JsonDocument after = parseJsonDocument(editedText);
    FUZZ_CHECK(after.is_object());
    FUZZ_CHECK(fuzz::keepsEveryKey(before, after));
    FUZZ_CHECK(withoutEntry(before, entry.id) == withoutEntry(after, entry.id));
    const JsonDocument& profile = after["profiles"][entry.id];
    FUZZ_CHECK(profile.is_object());
    FUZZ_CHECK(profile["lastVersionId"] == entry.lastVersionId && profile["type"] == "custom");
    FUZZ_CHECK(profile["name"] == entry.name && profile["icon"] == entry.icon);
    FUZZ_CHECK(entry.gameDir.empty() ? !profile.contains("gameDir") : profile["gameDir"] == entry.gameDir);
    FUZZ_CHECK(profile.contains("created"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder scratch;
    const std::string_view text = fuzz::asText(data, size);
    const JsonDocument before = parseJsonDocument(text);

    LauncherProfileEntry entry;
    entry.lastVersionId = kVersionId;
    entry.icon = "data:image/png;base64,iVBORw0KGgo=";
    entry.created = "2025-06-01T12:00:00.000Z";
    if (size % 2 == 0) entry.gameDir = "/home/player/.minecraft/halcyon";
    std::string error;
    const std::optional<std::string> edited = editLauncherProfiles(text, entry, error);
    if (edited) {
        checkEdited(before, *edited, entry);
    } else {
        FUZZ_CHECK(error == "launcher_profiles.json could not be read" ||
                   error == "launcher_profiles.json has an unexpected layout");
    }

    // The same on disk, through the install's own step.
    scratch.clear();
    const auto file = scratch.path() / kLauncherProfileFiles[0];
    if (!fuzz::writeTestFile(file, text)) std::abort();
    InstallDestination destination;
    destination.kind = LauncherKind::MinecraftLauncher;
    destination.path = scratch.path().string();
    destination.ownGameFolder = size % 2 == 0;
    std::string message;
    const bool added = addLauncherInstallation(destination, kVersionId, entry.icon, message);
    FUZZ_CHECK(added == edited.has_value());
    if (added) {
        entry.gameDir = destination.ownGameFolder ? (scratch.path() / "halcyon").string() : "";
        checkEdited(before, fuzz::readTestFile(file), entry);
        FUZZ_CHECK(fuzz::readTestFile(scratch.path() / "launcher_profiles.json.halcyon-backup") == text);
    } else {
        FUZZ_CHECK(!message.empty() && fuzz::readTestFile(file) == text);
    }
    return 0;
}
