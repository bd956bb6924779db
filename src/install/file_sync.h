// Pushing a written file's content to the disk before it is renamed into place.
#pragma once

#include <filesystem>

namespace halcyon {

// False when the system could not confirm that the content reached the disk.
bool syncFileToDisk(const std::filesystem::path& path);

}  // namespace halcyon
