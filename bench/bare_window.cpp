// The yardstick for the installer's window: the least an SDL3 + Dear ImGui
// program of the same size does (one window, one renderer, the default font,
// a few widgets), with no assets, fonts or application of its own.
//
//   halcyon-bare-window                    window, SDL's default renderer
//   halcyon-bare-window --software         window, software renderer drawing straight into the window
//   halcyon-bare-window --offscreen FILE   one offscreen frame saved as PNG, then exit
//   ... --accelerated-framebuffer          with --offscreen: leave SDL's framebuffer choice alone
//
// The window redraws on every event and at least every 500 ms, as a typical
// Dear ImGui program that waits for events does.
#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include <cstring>
#include <string>

namespace {

void drawFrame(SDL_Renderer* renderer) {
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    ImGui::NewFrame();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::Begin("##bare", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextUnformatted("A bare SDL3 + Dear ImGui window");
    ImGui::Button("Install");
    ImGui::End();
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    SDL_SetRenderScale(renderer, io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    SDL_SetRenderDrawColor(renderer, 23, 22, 21, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
}

}  // namespace

int main(int argc, char** argv) {
    bool software = false;
    bool acceleratedFramebuffer = false;
    std::string picture;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--software") == 0) software = true;
        else if (std::strcmp(argv[i], "--accelerated-framebuffer") == 0) acceleratedFramebuffer = true;
        else if (std::strcmp(argv[i], "--offscreen") == 0 && i + 1 < argc) picture = argv[++i];
        else {
            SDL_Log("usage: %s [--software] [--offscreen FILE.png [--accelerated-framebuffer]]", argv[0]);
            return 2;
        }
    }
    if (!picture.empty()) {
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
        software = true;
    }
    if (software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (!acceleratedFramebuffer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare window", 1000, 640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, nullptr) : nullptr;
    if (!renderer) {
        SDL_Log("window or renderer: %s", SDL_GetError());
        return 1;
    }
    SDL_SetRenderVSync(renderer, 1);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
    ImGui_ImplSDLRenderer3_Init(renderer);
    SDL_ShowWindow(window);

    int result = 0;
    if (!picture.empty()) {
        drawFrame(renderer);
        SDL_Surface* frame = SDL_RenderReadPixels(renderer, nullptr);
        if (!frame || !SDL_SavePNG(frame, picture.c_str())) {
            SDL_Log("saving: %s", SDL_GetError());
            result = 1;
        }
        SDL_DestroySurface(frame);
    } else {
        for (bool quit = false; !quit;) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, 500)) {
                do {
                    ImGui_ImplSDL3_ProcessEvent(&event);
                    if (event.type == SDL_EVENT_QUIT || event.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) quit = true;
                } while (SDL_PollEvent(&event));
            }
            drawFrame(renderer);
            SDL_RenderPresent(renderer);
        }
    }
    ImGui_ImplSDLRenderer3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result;
}
