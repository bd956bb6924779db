// The platform services the interface asks for, on SDL.
#include <SDL3/SDL.h>

#include <cstdint>

#include "host/host.h"

namespace halcyon {
namespace {

// May run on another thread: it only hands a heap text to SDL's event queue.
void SDLCALL folderDialogDone(void* userdata, const char* const* files, int) {
    char* text = nullptr;
    bool failed = false;
    if (!files) {
        const char* reason = SDL_GetError();
        text = SDL_strdup(reason && *reason ? reason : "no folder dialog is available");
        failed = true;
    } else if (!files[0] || !*files[0]) {
        return;  // cancelled
    } else {
        text = SDL_strdup(files[0]);
    }
    SDL_Event event;
    SDL_zero(event);
    event.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(userdata));
    event.user.data1 = text;
    event.user.data2 = failed ? text : nullptr;  // any non-null value marks an error
    if (!SDL_PushEvent(&event)) SDL_free(text);
}

}  // namespace

// The screenshot mode shows nothing and takes no events: a key pressed by a
// script never opens a real dialog or another program there.
void Host::chooseFolder(const std::string& startFolder) {
    if (offscreen) return;
    SDL_ShowOpenFolderDialog(folderDialogDone, reinterpret_cast<void*>(static_cast<std::uintptr_t>(folderEvent)), window,
                             startFolder.empty() ? nullptr : startFolder.c_str(), false);
}

void Host::copyToClipboard(const std::string& text) {
    if (!SDL_SetClipboardText(text.c_str())) SDL_Log("Clipboard: %s", SDL_GetError());
}

void Host::requestQuit() { quitRequested = true; }

bool Host::openUrl(const std::string& url) {
    if (offscreen) return false;
    if (SDL_OpenURL(url.c_str())) return true;
    SDL_Log("Couldn't open %s: %s", url.c_str(), SDL_GetError());
    return false;
}

}  // namespace halcyon
