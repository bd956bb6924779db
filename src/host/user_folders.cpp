/*
 * Returns SDL's Downloads folder as a string, or an empty string when SDL gives none.
 */
#include "host/user_folders.h"

#include <SDL3/SDL_filesystem.h>

namespace halcyon {

std::string userDownloadsFolder() {
    const char* folder = SDL_GetUserFolder(SDL_FOLDER_DOWNLOADS);
    return folder != nullptr ? std::string(folder) : std::string();
}

}  // namespace halcyon
