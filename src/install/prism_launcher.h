// Prism Launcher instances.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

std::filesystem::path findPrismInstancesFolder(const std::filesystem::path& dataFolder);
std::string prismInstanceConfig(std::string_view name);
// text: current mmc-pack.json, empty for a new instance.
std::optional<std::string> updatePrismPack(std::string_view text, std::string_view minecraft,
                                           std::string_view loaderVersion, std::string& error);

}  // namespace halcyon
