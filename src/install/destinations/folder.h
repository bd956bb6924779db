// A plain folder of mods: the jar goes in, older HALCYON jars go out.
#pragma once

#include <string>

namespace halcyon {

// Writes the jar into folder and then removes older HALCYON jars there, so
// the game never loads two versions side by side.
bool copyJarInto(const std::string& folder, const std::string& fileName, const std::string& jar,
                 std::string& message);

}  // namespace halcyon
