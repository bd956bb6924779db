// The HALCYON instance in Prism Launcher: a new one is assembled in a staging
// folder and moved into place in one rename; an existing one only gets its
// component list brought up to date.
#include "install/destinations/prism_launcher.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "base/clock.h"
#include "base/json_document.h"

#include "files/no_replace_rename.h"
#include "files/safe_file.h"

namespace halcyon {
namespace fs = std::filesystem;
namespace {

using Json = JsonDocument;

constexpr const char* kInstanceName = "HALCYON";

struct Component {
    const char* uid;
    std::string_view version;
    const char* flag;  // written true on a new component; nullptr for none
};

bool somethingAt(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Unique for every run, also for two runs started in the same second: a
// shared staging folder would mix two runs' files.
std::string stagingName() {
    std::random_device random;
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
    return "halcyon-" + std::to_string(secondsSinceEpoch()) + "-" + suffix;
}

// When the staging folder's name (as stagingName makes it) says its run began.
std::optional<std::int64_t> stagingStarted(std::string_view name) {
    constexpr std::string_view prefix = "halcyon-";
    if (!name.starts_with(prefix)) return std::nullopt;
    name.remove_prefix(prefix.size());
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), seconds);
    const std::string_view suffix(end, static_cast<std::size_t>(name.data() + name.size() - end));
    if (error != std::errc() || end == name.data() || suffix.size() != 17 || suffix.front() != '-' ||
        suffix.find_first_not_of("0123456789abcdef", 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return seconds;
}

// A run that was killed leaves its staging folder, a whole jar inside, where
// nothing else would ever remove it. Staging takes seconds, so a folder whose
// run began an hour ago is abandoned; younger ones may belong to a live run.
void removeAbandonedStaging(const fs::path& stagingRoot) {
    constexpr std::int64_t kAbandonedAfter = 60 * 60;
    const std::int64_t now = secondsSinceEpoch();
    std::error_code error;
    for (fs::directory_iterator it(stagingRoot, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::optional<std::int64_t> started = stagingStarted(it->path().filename().string());
        std::error_code ignored;
        if (started && *started < now - kAbandonedAfter &&
            it->symlink_status(ignored).type() == fs::file_type::directory) {
            fs::remove_all(it->path(), ignored);
        }
    }
}

// Prism writes a value in quotes when it holds special characters, with
// backslashes and quotes escaped: a Windows path arrives as "C:\\Users\\...".
std::string unquoteSettingsValue(std::string_view quoted) {
    std::string value;
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size() && (inner[i + 1] == '\\' || inner[i + 1] == '"')) ++i;
        value += inner[i];
    }
    return value;
}

}  // namespace

fs::path findPrismInstancesFolder(const fs::path& dataFolder) {
    std::ifstream config(dataFolder / "prismlauncher.cfg");
    std::string value;
    for (std::string line; config && std::getline(config, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() < 12 || !line.starts_with("InstanceDir=")) continue;
        value = line.substr(12);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = unquoteSettingsValue(value);
        break;
    }
    if (value.empty()) return dataFolder / "instances";
    const fs::path folder = pathFromUtf8(value);
    return folder.is_absolute() ? folder : dataFolder / folder;
}

std::string prismInstanceConfig(std::string_view name) {
    return "[General]\nConfigVersion=1.3\nInstanceType=OneSix\niconKey=fabricmc\nname=" + std::string(name) + "\n";
}

std::optional<std::string> updatePrismPack(std::string_view text, std::string_view minecraft,
                                           std::string_view loaderVersion, std::string& error) {
    Json pack = text.empty() ? Json::object() : parseJsonDocument(text);
    if (pack.is_discarded() || !pack.is_object()) {
        error = "the instance's mmc-pack.json could not be read";
        return std::nullopt;
    }
    const auto existing = pack.find("components");
    Json components = existing != pack.end() && existing->is_array() ? *existing : Json::array();

    const Component wanted[] = {{"net.minecraft", minecraft, "important"},
                                {"net.fabricmc.intermediary", minecraft, "dependencyOnly"},
                                {"net.fabricmc.fabric-loader", loaderVersion, nullptr}};
    for (const Component& component : wanted) {
        Json* found = nullptr;
        for (Json& element : components) {
            if (!element.is_object()) continue;
            const auto uid = element.find("uid");
            // A uid that is not text matches nothing.
            if (uid != element.end() && uid->is_string() && uid->get_ref<const std::string&>() == component.uid) {
                found = &element;
                break;
            }
        }
        if (found != nullptr) {
            (*found)["version"] = component.version;
            continue;
        }
        Json added = Json::object();
        if (component.flag != nullptr) added[component.flag] = true;
        added["uid"] = component.uid;
        added["version"] = component.version;
        components.push_back(std::move(added));
    }
    pack["components"] = std::move(components);
    pack["formatVersion"] = 1;
    return dumpJsonDocument(pack);
}

bool setUpPrismInstance(const InstallDestination& destination, const Release& release,
                        const std::string& loaderVersion, const std::string& jar, std::string& modsFolder,
                        std::string& stepMessage) {
    const fs::path instances = findPrismInstancesFolder(pathFromUtf8(destination.path));
    const fs::path instance = instances / kInstanceName;
    std::string error;

    // An existing instance only gets its component list brought up to date.
    const auto updateInstance = [&] {
        const fs::path packFile = instance / "mmc-pack.json";
        std::string text;
        if (somethingAt(packFile) && !readWholeFile(packFile, text, stepMessage)) return false;
        const std::optional<std::string> pack = updatePrismPack(text, release.minecraft, loaderVersion, error);
        if (!pack) {
            stepMessage = error + ".";
            return false;
        }
        if (!writeFileSafely(packFile, pack->data(), pack->size(), stepMessage)) return false;
        // Older instances keep their game files in ".minecraft".
        const char* gameFolder =
            isFolder(instance / ".minecraft") && !somethingAt(instance / "minecraft") ? ".minecraft" : "minecraft";
        modsFolder = pathToDisplay(instance / gameFolder / "mods");
        return true;
    };
    if (somethingAt(instance / "instance.cfg")) return updateInstance();

    const std::optional<std::string> pack = updatePrismPack("", release.minecraft, loaderVersion, error);
    if (!pack) {
        stepMessage = error + ".";
        return false;
    }
    const fs::path stagingRoot = instances / ".tmp";
    removeAbandonedStaging(stagingRoot);
    const fs::path staging = stagingRoot / stagingName();
    const std::string config = prismInstanceConfig(kInstanceName);
    const bool written =
        writeFileSafely(staging / "instance.cfg", config.data(), config.size(), stepMessage) &&
        writeFileSafely(staging / "mmc-pack.json", pack->data(), pack->size(), stepMessage) &&
        writeFileSafely(staging / "minecraft" / "mods" / pathFromUtf8(release.fileName), jar.data(), jar.size(),
                        stepMessage);
    std::error_code ignored;
    if (!written) {
        fs::remove_all(staging, ignored);
        fs::remove(stagingRoot, ignored);  // only when empty
        return false;
    }
    const int code = renameWithoutReplacing(staging, instance);
    if (code != 0) fs::remove_all(staging, ignored);
    fs::remove(stagingRoot, ignored);  // only when empty
    if (code == EEXIST && somethingAt(instance / "instance.cfg")) {
        // Another install made the instance meanwhile: bring that one up to date.
        return updateInstance();
    }
    if (code != 0) {
        stepMessage = "couldn't add the instance to " + pathToDisplay(instances) + " (" +
                      std::system_category().message(code) + ").";
        return false;
    }
    modsFolder = pathToDisplay(instance / "minecraft" / "mods");
    return true;
}

}  // namespace halcyon
