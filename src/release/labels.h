// Texts the interface and the install plan show for releases.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halcyon {

std::string channelLabel(std::string_view channel);
std::string loaderLabel(std::string_view loader);
std::string requirementLabel(std::string_view requirement);
std::string formatSize(std::uint64_t bytes);
std::string formatDate(std::string_view timestamp);  // empty when unreadable
std::string progressDetail(std::uint64_t received, std::uint64_t total);
std::string toUpperAscii(std::string_view text);

}  // namespace halcyon
