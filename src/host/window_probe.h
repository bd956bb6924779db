// The window layer's libraries, until the window itself exists.
#pragma once

#include <string>

namespace halcyon {

// SDL and Dear ImGui versions with both backends linked in, for diagnostics.
std::string windowLibraryVersions();

}  // namespace halcyon
