// Modrinth and CurseForge modpack files and handing them to their apps.
#pragma once

#include <string>
#include <string_view>

#include "install/install_types.h"

namespace halcyon {

std::string modrinthIndex(std::string_view version, std::string_view minecraft, std::string_view loaderVersion);
std::string curseForgeManifest(std::string_view version, std::string_view minecraft,
                               std::string_view loaderVersion);

// The pack file in the Downloads folder: a manifest and the jar under
// overrides/mods/. packagePath: where it was saved.
bool writeModpack(const InstallDestination& destination, const Release& release, const std::string& loaderVersion,
                  const std::string& jar, std::string& packagePath, std::string& message);

// Shows the pack to its app (Modrinth App: started with it, else its file
// address; CurseForge: the folder that holds it). True when something opened it.
bool handOffModpack(const InstallRequest& request, const std::string& packagePath);

// The program of a registered command line: the quoted first word, or the
// text before the first space.
std::string programFromCommand(std::string_view command);

}  // namespace halcyon
