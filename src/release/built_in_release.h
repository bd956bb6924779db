// The release the program carries for the screenshot mode.
#pragma once

#include <string_view>

#include "release/release.h"

namespace halcyon {

// Its file lives on releaseHost; sha256: the digest the build names for it.
Release builtInRelease(std::string_view releaseHost, std::string_view sha256);

}  // namespace halcyon
