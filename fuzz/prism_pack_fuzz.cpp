// A Prism Launcher instance's mmc-pack.json brought up to date, in memory
// and on disk (an instance in a private folder, with its instance.cfg). The
// edited list parses again, keeps every key and every other component as it
// was, and names the wanted Minecraft, intermediary and loader versions; a
// failed install leaves the file as it was and no staging folder behind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/json_document.h"
#include "fuzz_support.h"
#include "install/destinations/prism_launcher.h"

namespace {

using namespace halcyon;
namespace fs = std::filesystem;

constexpr const char* kMinecraft = "1.21.11";
constexpr const char* kLoader = "0.16.5";

bool isWanted(const JsonDocument& component) {
    if (!component.is_object() || !component.contains("uid") || !component["uid"].is_string()) return false;
    const std::string& uid = component["uid"].get_ref<const std::string&>();
    return uid == "net.minecraft" || uid == "net.fabricmc.intermediary" || uid == "net.fabricmc.fabric-loader";
}

const JsonDocument* firstWithUid(const JsonDocument& components, const char* uid) {
    for (const JsonDocument& component : components) {
        if (component.is_object() && component.contains("uid") && component["uid"] == uid) return &component;
    }
    return nullptr;
}

void checkPack(const JsonDocument& before, const std::string& editedText) {
    const JsonDocument after = parseJsonDocument(editedText);
    FUZZ_CHECK(after.is_object());
    FUZZ_CHECK(fuzz::keepsEveryKey(before, after));
    FUZZ_CHECK(after["formatVersion"] == 1);
    const JsonDocument& components = after["components"];
    FUZZ_CHECK(components.is_array());
    for (const auto& [uid, version] : {std::pair{"net.minecraft", kMinecraft},
                                       std::pair{"net.fabricmc.intermediary", kMinecraft},
                                       std::pair{"net.fabricmc.fabric-loader", kLoader}}) {
        const JsonDocument* component = firstWithUid(components, uid);
        FUZZ_CHECK(component != nullptr && (*component)["version"] == version);
    }
    // Every other component, in its order.
    if (before.is_object() && before.contains("components") && before["components"].is_array()) {
        JsonDocument othersBefore = JsonDocument::array();
        JsonDocument othersAfter = JsonDocument::array();
        for (const JsonDocument& c : before["components"]) {
            if (!isWanted(c)) othersBefore.push_back(c);
        }
        for (const JsonDocument& c : components) {
            if (!isWanted(c)) othersAfter.push_back(c);
        }
        FUZZ_CHECK(othersBefore == othersAfter);
    }
    // Nothing else changed.
    JsonDocument restBefore = before.is_object() ? before : JsonDocument::object();
    JsonDocument restAfter = after;
    for (JsonDocument* rest : {&restBefore, &restAfter}) {
        rest->erase("components");
        rest->erase("formatVersion");
    }
    FUZZ_CHECK(restBefore == restAfter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder scratch;
    const std::string_view text = fuzz::asText(data, size);
    const JsonDocument before = parseJsonDocument(text);

    std::string error;
    const std::optional<std::string> edited = updatePrismPack(text, kMinecraft, kLoader, error);
    if (edited) {
        checkPack(text.empty() ? JsonDocument::object() : before, *edited);
    } else {
        FUZZ_CHECK(error == "the instance's mmc-pack.json could not be read");
    }

    // On disk: an existing instance (with or without a list, with an older
    // ".minecraft" game folder), or a half-made one without instance.cfg.
    scratch.clear();
    const fs::path instances = scratch.path() / "instances";
    const fs::path instance = instances / "HALCYON";
    const fs::path packFile = instance / "mmc-pack.json";
    const std::size_t layout = size % 4;
    if (layout != 0 && !fuzz::writeTestFile(instance / "instance.cfg", prismInstanceConfig("HALCYON"))) std::abort();
    if (layout != 1 && !fuzz::writeTestFile(packFile, text)) std::abort();
    if (layout == 3) fs::create_directories(instance / ".minecraft");

    InstallDestination destination;
    destination.kind = LauncherKind::PrismLauncher;
    destination.path = scratch.path().string();
    Release release;
    release.minecraft = kMinecraft;
    release.fileName = "halcyon-1.0.3.jar";
    std::string modsFolder;
    std::string message;
    const bool done = setUpPrismInstance(destination, release, kLoader, "jar", modsFolder, message);
    std::error_code ignored;
    FUZZ_CHECK(!fs::exists(instances / ".tmp", ignored));
    if (layout == 0) {
        // Something already stands under the instance's name: never replaced.
        FUZZ_CHECK(!done && !message.empty() && fuzz::readTestFile(packFile) == text);
    } else if (layout == 1) {
        FUZZ_CHECK(done);
        checkPack(JsonDocument::object(), fuzz::readTestFile(packFile));
    } else if (done) {
        FUZZ_CHECK(edited.has_value());
        checkPack(text.empty() ? JsonDocument::object() : before, fuzz::readTestFile(packFile));
        FUZZ_CHECK(modsFolder == (instance / (layout == 3 ? ".minecraft" : "minecraft") / "mods").string());
    } else {
        FUZZ_CHECK(!edited && !message.empty() && fuzz::readTestFile(packFile) == text);
    }
    return 0;
}
