// Modrinth and CurseForge modpack files: a manifest and the jar under
// overrides/mods/, saved in the Downloads folder and handed to their app.
#include "install/destinations/modpack.h"

#include "base/json_document.h"

#include "install/destinations/modrinth_handoff.h"
#include "install/install_plan.h"
#include "files/safe_file.h"
#include "files/zip_writer.h"
#include "net/url.h"
#include "release/versions.h"

namespace halcyon {
namespace {

using Json = JsonDocument;

}  // namespace

// "files" stays empty because the jar travels under overrides; the dependencies pin the pack to
// the release's Minecraft version and the chosen loader version.
std::string modrinthIndex(std::string_view version, std::string_view minecraft, std::string_view loaderVersion) {
    Json index = Json::object();
    index["formatVersion"] = 1;
    index["game"] = "minecraft";
    index["versionId"] = displayVersion(version);
    index["name"] = "HALCYON";
    index["summary"] = "HALCYON for Minecraft " + std::string(minecraft);
    index["files"] = Json::array();
    Json dependencies = Json::object();
    dependencies["minecraft"] = minecraft;
    dependencies["fabric-loader"] = loaderVersion;
    index["dependencies"] = std::move(dependencies);
    return dumpJsonDocument(index);
}

std::string curseForgeManifest(std::string_view version, std::string_view minecraft,
                               std::string_view loaderVersion) {
    Json loader = Json::object();
    // The loader id joins a prefix to the version: "0.16.0" becomes "fabric-0.16.0".
    loader["id"] = "fabric-" + std::string(loaderVersion);
    loader["primary"] = true;
    Json game = Json::object();
    game["version"] = minecraft;
    game["modLoaders"] = Json::array();
    game["modLoaders"].push_back(std::move(loader));
    Json manifest = Json::object();
    manifest["minecraft"] = std::move(game);
    manifest["manifestType"] = "minecraftModpack";
    manifest["manifestVersion"] = 1;
    manifest["name"] = "HALCYON";
    manifest["version"] = displayVersion(version);
    manifest["author"] = "HALCYON";
    manifest["files"] = Json::array();
    // Names the folder writeModpack puts the jar under ("overrides/mods/").
    manifest["overrides"] = "overrides";
    return dumpJsonDocument(manifest);
}

// "\"C:\\App\\app.exe\" \"%1\"" gives C:\App\app.exe, "app %u" gives "app", text without a space
// is returned whole, and an unclosed quote gives empty.
std::string programFromCommand(std::string_view command) {
    if (command.empty()) return {};
    if (command.front() == '"') {
        const std::size_t closing = command.find('"', 1);
        if (closing == std::string_view::npos) return {};
        // An empty pair of quotes also yields an empty program.
        return std::string(command.substr(1, closing - 1));
    }
    return std::string(command.substr(0, command.find(' ')));
}

bool writeModpack(const InstallDestination& destination, const Release& release, const std::string& loaderVersion,
                  const std::string& jar, std::string& packagePath, std::string& message) {
    if (destination.downloadsFolder.empty()) {
        message = "Couldn't find a folder to save the profile in (your Downloads folder).";
        return false;
    }
    // Every kind other than ModrinthApp gets the CurseForge manifest.
    const bool modrinth = destination.kind == LauncherKind::ModrinthApp;
    const std::string manifest = modrinth ? modrinthIndex(release.version, release.minecraft, loaderVersion)
                                          : curseForgeManifest(release.version, release.minecraft, loaderVersion);
    ZipWriter zip;
    // The manifest goes in first, then the jar at overrides/mods/<fileName>.
    zip.add(modrinth ? "modrinth.index.json" : "manifest.json", manifest.data(), manifest.size());
    zip.add("overrides/mods/" + release.fileName, jar.data(), jar.size());
    const std::string path = modpackPath(destination, release);
    // The whole archive is built in memory and written in one call.
    const std::string bytes = zip.finish();
    if (!writeFileSafely(pathFromUtf8(path), bytes.data(), bytes.size(), message)) return false;
    // packagePath is set only after a successful write and is left untouched on failure.
    packagePath = path;
    return true;
}

bool handOffModpack(const InstallRequest& request, const std::string& packagePath) {
    // With hand-off turned off nothing is tried and the result is false.
    if (!request.handOffPackage) return false;
    if (request.destination.kind == LauncherKind::ModrinthApp) {
        if (openInModrinthApp(packagePath)) return true;
        // If the app can't be started, the pack's file address goes to openUrl; an empty openUrl
        // gives false.
        return request.openUrl && request.openUrl(fileUrl(packagePath));
    }
    // Other kinds get the folder holding the pack opened, not the pack itself.
    return request.openUrl && request.openUrl(fileUrl(pathToDisplay(pathFromUtf8(packagePath).parent_path())));
}

}  // namespace halcyon
