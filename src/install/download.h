// The first three steps of every install: read the release list again,
// download the jar into memory while hashing it, and check size and digest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "install/install_types.h"

namespace halcyon {

// Reads the list from source again; picked: the release it chooses now.
bool rereadReleaseList(const ReleaseSource& source, const CancelCheck& cancelled, Release& picked,
                       std::string& message);

// Fills jar with the release's file and sha256 with its digest; progress gets
// the bytes received so far. On failure jar is emptied.
bool downloadRelease(const Release& release, const CancelCheck& cancelled,
                     const std::function<void(std::uint64_t received)>& progress, std::string& jar,
                     std::string& sha256, std::string& message);

// Whether the download is exactly the release's file; a mismatch frees jar.
bool checkDownload(const Release& release, std::string& jar, const std::string& sha256, std::string& message);

}  // namespace halcyon
