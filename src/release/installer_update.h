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
// Addresses count only when they are https on releaseHost.
std::optional<InstallerUpdate> parseInstallerUpdate(std::string_view text, std::string_view releaseHost,
                                                    std::string& error);

// The download for the system this program runs on; empty when the document
// names none, so that nobody is offered a program their system cannot run.
const std::string& downloadForThisSystem(const InstallerUpdate& update);

}  // namespace halcyon
