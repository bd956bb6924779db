// Every file goes through writeFileSafely: a temporary file beside the target,
// then one rename, so a target is never half-written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace halcyon {

inline constexpr const char* kTemporarySuffix = ".halcyon-tmp";

std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToDisplay(const std::filesystem::path& path);

bool writeFileSafely(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::string& message);
bool readWholeFile(const std::filesystem::path& path, std::string& out, std::string& message);

}  // namespace halcyon
