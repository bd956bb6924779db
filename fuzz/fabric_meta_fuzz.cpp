// Fabric's answers: the loader list and a loader's launcher profile. The
// chosen loader version comes from the list, meets the requirement, is the
// newest that does (stable first), and is written into both pack manifests so
// that it reads back; a profile id is only accepted when it can name a file.
#include <cstdint>
#include <optional>
#include <string>

#include "base/json_document.h"
#include "fuzz_support.h"
#include "install/destinations/fabric_loader.h"
#include "install/destinations/modpack.h"
#include "release/versions.h"

namespace {

using namespace halcyon;

bool isPlainVersion(const std::string& version) {
    if (version.empty()) return false;
    for (char c : version) {
        const bool alphanumeric = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric && c != '.' && c != '-' && c != '+' && c != '_') return false;
    }
    return version.front() != '.' && version.front() != '-' && version.front() != '+' && version.front() != '_';
}

void checkChoice(std::string_view text, std::string_view requirement) {
    std::string error;
    const std::optional<std::string> chosen = selectLoaderVersion(text, requirement, error);
    if (!chosen) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(isPlainVersion(*chosen));
    FUZZ_CHECK(satisfiesRequirement(*chosen, requirement));

    // It is in the list; no stable candidate is newer, and when it is not
    // stable there is no stable candidate at all.
    const JsonDocument list = parseJsonDocument(text);
    FUZZ_CHECK(list.is_array());
    bool listed = false;
    bool chosenStable = false;
    bool anyStable = false;
    for (const JsonDocument& element : list) {
        if (!element.is_object() || !element.contains("loader") || !element["loader"].is_object()) continue;
        const JsonDocument& loader = element["loader"];
        if (!loader.contains("version") || !loader["version"].is_string()) continue;
        const std::string& version = loader["version"].get_ref<const std::string&>();
        if (!isPlainVersion(version) || !satisfiesRequirement(version, requirement)) continue;
        const bool stable = loader.contains("stable") && loader["stable"].is_boolean() && loader["stable"].get<bool>();
        if (version == *chosen) {
            listed = true;
            chosenStable |= stable;
        }
        anyStable |= stable;
        if (stable) FUZZ_CHECK(compareVersions(version, *chosen) <= 0);
    }
    FUZZ_CHECK(listed);
    FUZZ_CHECK(chosenStable || !anyStable);

    const JsonDocument index = parseJsonDocument(modrinthIndex("1.0.3+build.7", "1.21.11", *chosen));
    FUZZ_CHECK(index.is_object() && index["dependencies"]["fabric-loader"] == *chosen);
    const JsonDocument manifest = parseJsonDocument(curseForgeManifest("1.0.3", "1.21.11", *chosen));
    FUZZ_CHECK(manifest.is_object() && manifest["minecraft"]["modLoaders"][0]["id"] == "fabric-" + *chosen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    for (const char* requirement : {"", ">=0.16.5", ">=0.15 <0.17"}) checkChoice(text, requirement);

    std::string error;
    const std::optional<std::string> id = readProfileId(text, error);
    if (id) {
        FUZZ_CHECK(!id->empty() && id->front() != '.');
        for (char c : *id) {
            FUZZ_CHECK(c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20);
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
