#include "files/paths.h"

namespace halcyon {

// File names are bytes here; UTF-8 text passes through unchanged.
std::filesystem::path pathFromUtf8(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::string pathWithSlashes(std::string_view path) { return std::string(path); }

std::string pathToDisplay(const std::filesystem::path& path) { return path.native(); }

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

}  // namespace halcyon
