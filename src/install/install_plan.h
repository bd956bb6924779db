// The steps of an install, laid out before anything is downloaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install/install_types.h"

namespace halcyon {

// releaseHost: the release server's host name, shown as the first step's detail.
std::vector<InstallStep> buildInstallPlan(const Release& release, const InstallDestination& destination,
                                          std::string_view releaseHost);

// The folder the jar is copied into (Minecraft Launcher, Prism Launcher, folder).
std::string installTargetFolder(const InstallDestination& destination);

// The modpack file of the Modrinth App and CurseForge destinations.
std::string modpackPath(const InstallDestination& destination, const Release& release);

// "<release host>/v1/downloads.json": the first step's fixed detail.
std::string releaseListLabel(std::string_view releaseHost);

// "SHA-256 " + first 16 hex digits + "…".
std::string shortChecksum(const std::string& sha256);

}  // namespace halcyon
