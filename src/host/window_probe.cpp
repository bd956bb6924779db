#include "host/window_probe.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

namespace halcyon {

std::string windowLibraryVersions() {
    // Taking the backends' addresses keeps them linked, so the build proves
    // the whole window stack resolves.
    using Probe = bool (*)(SDL_Renderer*);
    volatile Probe renderer = &ImGui_ImplSDLRenderer3_Init;
    volatile auto platform = &ImGui_ImplSDL3_InitForSDLRenderer;
    const bool backends = renderer != nullptr && platform != nullptr;
    const int sdl = SDL_GetVersion();
    return "SDL " + std::to_string(SDL_VERSIONNUM_MAJOR(sdl)) + "." + std::to_string(SDL_VERSIONNUM_MINOR(sdl)) + "." +
           std::to_string(SDL_VERSIONNUM_MICRO(sdl)) + ", Dear ImGui " + ImGui::GetVersion() +
           (backends ? " with the SDL3 and SDL_Renderer3 backends" : "");
}

}  // namespace halcyon
