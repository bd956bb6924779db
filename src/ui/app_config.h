// Settings of one run of the program, made once at start from the command line
// and the build's settings.
#pragma once

#include <string>

#include "release/release.h"

namespace halcyon {

struct AppConfig {
    std::string installerVersion;
    std::string home;          // --home, empty for the user's own
    bool previewOnly = false;  // screenshot mode: built-in release, previews instead of installs
    ReleaseSource releaseSource;
    std::string updateUrl;  // installer update document, empty for none
    std::string downloadsFolder;
    std::string profileIconDataUrl;
    std::string fabricMeta;     // Fabric meta service base address
    std::string builtInSha256;  // digest of the built-in release's file
};

}  // namespace halcyon
