// Every file goes through writeFileSafely: a temporary file beside the target,
// then one rename, so a target is never half-written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "files/paths.h"

namespace halcyon {

inline constexpr const char* kTemporarySuffix = ".halcyon-tmp";

// A target that is a link is written through it. The written file keeps the
// permission bits of the file it replaces, or takes those of accessFrom
// (for a copy of another file, such as a backup).
bool writeFileSafely(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::string& message, const std::filesystem::path& accessFrom = {});
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& message);

}  // namespace halcyon
