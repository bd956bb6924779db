// Paths as the program carries them (UTF-8 text) and as the system wants them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace halcyon {

std::filesystem::path pathFromUtf8(std::string_view text);

// How a path is shown in every message.
std::string pathToDisplay(const std::filesystem::path& path);

// Whether a path text names the same place from any working folder.
bool isAbsolutePath(std::string_view path);

}  // namespace halcyon
