// Paths as the program carries them (UTF-8 text) and as the system wants them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace halcyon {

std::filesystem::path pathFromUtf8(std::string_view text);

// How a path is shown in every message.
std::string pathToDisplay(const std::filesystem::path& path);

// A path text with this system's folder separators written as "/", as
// addresses write them: on Windows a backslash separates folders and becomes
// "/"; elsewhere it is an ordinary character and stays.
std::string pathWithSlashes(std::string_view path);

// Whether a path text names the same place from any working folder.
bool isAbsolutePath(std::string_view path);

}  // namespace halcyon
