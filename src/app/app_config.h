// Settings of one run of the program, made once from the command line.
#pragma once

#include <string>

#include "app/command_line.h"
#include "release/release.h"

namespace halcyon {

inline constexpr const char* kInstallerVersion = "0.1.3";

struct AppConfig {
    std::string installerVersion = kInstallerVersion;
    std::string home;
    bool previewOnly = false;
    ReleaseSource releaseSource;
    std::string updateUrl;
    std::string downloadsFolder;
    std::string profileIconDataUrl;
};

AppConfig makeAppConfig(const CommandLine& commandLine, bool previewOnly);

// "HalcyonInstaller/0.1.3 (+<web address>)".
std::string installerUserAgent();

// Standard Base64 (RFC 4648, "=" padding, no line breaks).
std::string base64Encode(const unsigned char* data, std::size_t size);

// Trailing "/" removed while longer than one character.
std::string trimFolderSlashes(std::string folder);

}  // namespace halcyon
