// Handing a modpack file to the Modrinth App.
#pragma once

#include <string>

namespace halcyon {

// Starts the app registered for modrinth:// addresses with the pack as its
// single argument; false when there is none or it could not be started.
bool openInModrinthApp(const std::string& packPath);

// The program registered for modrinth:// addresses, located and executable;
// empty when there is none.
std::string modrinthHandlerProgram();

}  // namespace halcyon
