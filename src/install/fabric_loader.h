// Choosing a Fabric Loader version and reading its launcher profile.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

// The newest stable version meeting requirement, else the newest of any kind.
std::optional<std::string> selectLoaderVersion(std::string_view listText, std::string_view requirement,
                                               std::string& error);

std::optional<std::string> readProfileId(std::string_view profileText, std::string& error);

}  // namespace halcyon
