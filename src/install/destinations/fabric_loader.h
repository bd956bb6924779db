// Choosing a Fabric Loader version and reading its launcher profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "install/install_types.h"

namespace halcyon {

// The newest stable version meeting requirement, else the newest of any kind.
std::optional<std::string> selectLoaderVersion(std::string_view listText, std::string_view requirement,
                                               std::string& error);

std::optional<std::string> readProfileId(std::string_view profileText, std::string& error);

// Asks Fabric's meta service (fabricMeta: its base address) for the loader
// versions of the release's Minecraft version and chooses one.
bool chooseLoaderVersion(const std::string& fabricMeta, const Release& release, const CancelCheck& cancelled,
                         std::string& loaderVersion, std::string& message);

// Downloads Fabric's launcher profile for that version into the launcher's
// versions folder; versionId: the profile's id, which names the version.
bool writeFabricProfile(const std::string& fabricMeta, const Release& release, const std::string& loaderVersion,
                        const std::string& launcherFolder, const CancelCheck& cancelled, std::string& versionId,
                        std::string& message);

}  // namespace halcyon
