// Modrinth and CurseForge modpack files: a manifest and the jar under
// overrides/mods/, saved in the Downloads folder and handed to their app.
#include "install/modpack.h"

#include "base/json_document.h"

#include "install/install_job.h"
#include "install/install_plan.h"
#include "install/safe_file.h"
#include "install/zip_writer.h"
#include "net/url.h"
#include "release/versions.h"

namespace halcyon {
namespace {

using Json = JsonDocument;

}  // namespace

// The files list stays empty because the jar travels inside the zip under overrides/mods/. Only
// the Minecraft and Fabric Loader versions are declared, as dependencies.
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
    // The loader id is "fabric-" followed by the loader version, so loader version 0.16.0 gives
    // "fabric-0.16.0".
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
    // Names the zip folder whose contents are copied into the instance; it must match the
    // overrides/ prefix that prepareModpack writes the jar under.
    manifest["overrides"] = "overrides";
    return dumpJsonDocument(manifest);
}

// Examples: `"/opt/app" --x` gives /opt/app, `app %u` gives app, and text with no space comes back
// whole. A leading quote with no closing one gives an empty string.
std::string programFromCommand(std::string_view command) {
    if (command.empty()) return {};
    if (command.front() == '"') {
        const std::size_t closing = command.find('"', 1);
        if (closing == std::string_view::npos) return {};
        return std::string(command.substr(1, closing - 1));
    }
    return std::string(command.substr(0, command.find(' ')));
}

bool InstallJob::prepareModpack(std::string& stepMessage) {
    // Both manifests name the loader version, so it has to be resolved before either is built.
    if (!resolveLoaderVersion(stepMessage)) return false;
    const InstallDestination& destination = request.destination;
    const Release& release = request.release;
    // Fails before any zip is built, so nothing is written without a target folder.
    if (destination.downloadsFolder.empty()) {
        stepMessage = "Couldn't find a folder to save the profile in (your Downloads folder).";
        return false;
    }
    const bool modrinth = destination.kind == LauncherKind::ModrinthApp;
    const std::string manifest = modrinth ? modrinthIndex(release.version, release.minecraft, loaderVersion)
                                          : curseForgeManifest(release.version, release.minecraft, loaderVersion);
    ZipWriter zip;
    // The manifest goes in at the zip's root under the name each app looks for.
    zip.add(modrinth ? "modrinth.index.json" : "manifest.json", manifest.data(), manifest.size());
    zip.add("overrides/mods/" + release.fileName, fileData.data(), fileData.size());
    const std::string path = modpackPath(destination, release);
    const std::string bytes = zip.finish();
    // The file is written to a temporary name and then renamed, and on failure stepMessage carries
    // the reason.
    if (!writeFileSafely(pathFromUtf8(path), bytes.data(), bytes.size(), stepMessage)) return false;
    // openModpack reads packagePath under the same lock. It is set only after the file is on disk.
    std::lock_guard guard(lock);
    packagePath = path;
    return true;
}

// Always returns true, so failing to hand the pack over never fails the step. packageOpened
// records whether it worked.
bool InstallJob::openModpack(std::string&) {
    std::string path;
    {
        std::lock_guard guard(lock);
        path = packagePath;
    }
    bool opened = false;
    // When the pack is not handed off, opened stays false and only the saved file remains.
    if (request.handOffPackage) {
        if (request.destination.kind == LauncherKind::ModrinthApp) {
            opened = openInModrinthApp(path);
            // If the app can't be started, the pack's file address is given to the URL opener
            // instead.
            if (!opened && request.openUrl) opened = request.openUrl(fileUrl(path));
        } else if (request.openUrl) {
            // Every destination other than the Modrinth App gets the folder holding the pack
            // opened, not the pack itself.
            opened = request.openUrl(fileUrl(pathToDisplay(pathFromUtf8(path).parent_path())));
        }
    }
    std::lock_guard guard(lock);
    packageOpened = opened;
    return true;
}

}  // namespace halcyon
