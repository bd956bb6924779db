// Events: quitting, display changes and the folder dialog's answers.
#include <SDL3/SDL.h>
#include <imgui_impl_sdl3.h>

#include <algorithm>
#include <utility>

#include "host/host.h"

namespace halcyon {

void Host::handleEvent(const SDL_Event& event) {
    ImGui_ImplSDL3_ProcessEvent(&event);
    const SDL_WindowID id = SDL_GetWindowID(window);
    if (event.type == SDL_EVENT_QUIT) {
        quitRequested = true;
    } else if (event.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED && event.window.windowID == id) {
        quitRequested = true;
    } else if ((event.type == SDL_EVENT_WINDOW_DISPLAY_CHANGED || event.type == SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED) &&
               event.window.windowID == id) {
        applyScale(false);
    } else if (event.type == SDL_EVENT_WINDOW_RESIZED && event.window.windowID == id) {
        // Window managers keep a window at or above its minimum size; without one
        // (or with one that ignores the hint) nothing else stops the layout from
        // being squeezed below what it needs.
        int minWidth = 0, minHeight = 0;
        SDL_GetWindowMinimumSize(window, &minWidth, &minHeight);
        if (event.window.data1 < minWidth || event.window.data2 < minHeight)
            SDL_SetWindowSize(window, std::max(event.window.data1, minWidth), std::max(event.window.data2, minHeight));
    } else if (event.type == folderEvent) {
        // The event owns its text: a chosen folder, or an error when data2 is set.
        char* text = static_cast<char*>(event.user.data1);
        (event.user.data2 ? folderDialogErrors : chosenFolders).emplace_back(text ? text : "");
        SDL_free(text);
    }
}

bool Host::pumpEvents(bool wait) {
    bool handled = false;
    SDL_Event event;
    // The 500 ms bound wakes an idle window twice a second.
    if (wait && SDL_WaitEventTimeout(&event, 500)) {
        handleEvent(event);
        handled = true;
    }
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
        handled = true;
    }
    return handled;
}

std::vector<std::string> Host::takeChosenFolders() { return std::exchange(chosenFolders, {}); }

std::vector<std::string> Host::takeFolderDialogErrors() { return std::exchange(folderDialogErrors, {}); }

}  // namespace halcyon
