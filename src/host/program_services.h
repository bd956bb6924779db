// What the program's entry asks of the platform before and besides the window.
#pragma once

#include <string>

namespace halcyon {

// Name, version and reverse-domain identifier, for the system and SDL's logs.
void setProgramMetadata(const std::string& name, const std::string& version, const std::string& identifier);

// One line on the application log (standard error on Linux).
void logLine(const std::string& text);

// A blocking message box for a failure the player must see.
void showErrorBox(const std::string& title, const std::string& text);

}  // namespace halcyon
