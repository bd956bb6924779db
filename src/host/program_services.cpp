/*
 * Thin wrappers that hand std::string arguments to SDL as C strings; the log text goes in as a %s
 * argument, so percent signs in it print literally.
 */
#include "host/program_services.h"

#include <SDL3/SDL.h>

namespace halcyon {

void setProgramMetadata(const std::string& name, const std::string& version, const std::string& identifier) {
    SDL_SetAppMetadata(name.c_str(), version.c_str(), identifier.c_str());
}

void logLine(const std::string& text) { SDL_Log("%s", text.c_str()); }

void showErrorBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace halcyon
