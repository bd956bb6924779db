// The release server's document about the newest installer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

struct InstallerUpdate {
    std::string version;
    std::string windowsUrl;  // empty unless https on the release host
    std::string linuxUrl;    // empty unless https on the release host
};

// Errors ("not valid JSON", "no version") are never shown to the player.
std::optional<InstallerUpdate> parseInstallerUpdate(std::string_view text, std::string& error);

}  // namespace halcyon
