// Making the run's settings from the command line and the build's settings.
#pragma once

#include <string>

#include "app/command_line.h"
#include "app/version.h"
#include "ui/app_config.h"

namespace halcyon {

// downloadsFolder: the user's Downloads folder as the window's platform
// layer knows it, "" when there is none (the headless mode needs none).
AppConfig makeAppConfig(const CommandLine& commandLine, bool previewOnly, const std::string& downloadsFolder);

// "HalcyonInstaller/0.1.3 (+<web address>)".
std::string installerUserAgent();

// Standard Base64 (RFC 4648, "=" padding, no line breaks).
std::string base64Encode(const unsigned char* data, std::size_t size);

// Trailing "/" removed while longer than one character.
std::string trimFolderSlashes(std::string folder);

}  // namespace halcyon
