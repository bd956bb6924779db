// Modrinth and CurseForge modpack files and handing them to their apps.
#pragma once

#include <string>
#include <string_view>

namespace halcyon {

std::string modrinthIndex(std::string_view version, std::string_view minecraft, std::string_view loaderVersion);
std::string curseForgeManifest(std::string_view version, std::string_view minecraft,
                               std::string_view loaderVersion);

// Starts the app registered for modrinth:// addresses with the pack as its
// single argument; false when there is none or it could not be started.
bool openInModrinthApp(const std::string& packPath);

// The program of a registered command line: the quoted first word, or the
// text before the first space.
std::string programFromCommand(std::string_view command);

}  // namespace halcyon
