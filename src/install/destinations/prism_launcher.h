// Prism Launcher instances.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "install/install_types.h"

namespace halcyon {

std::filesystem::path findPrismInstancesFolder(const std::filesystem::path& dataFolder);
std::string prismInstanceConfig(std::string_view name);
// text: current mmc-pack.json, empty for a new instance.
std::optional<std::string> updatePrismPack(std::string_view text, std::string_view minecraft,
                                           std::string_view loaderVersion, std::string& error);

// Creates the HALCYON instance with the jar (assembled in a staging folder
// and moved into place), or brings an existing one's components up to date.
// modsFolder: the instance's mods folder.
bool setUpPrismInstance(const InstallDestination& destination, const Release& release,
                        const std::string& loaderVersion, const std::string& jar, std::string& modsFolder,
                        std::string& message);

}  // namespace halcyon
