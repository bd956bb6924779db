// Rendering a frame, the window-mode frame loop and the live-resize redraw.
#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#if !SDL_VERSION_ATLEAST(3, 4, 0)
#include <stb_image_write.h>
#endif

#include "base/large_buffer.h"
#include "host/host.h"

namespace halcyon {
namespace {

bool savePng(SDL_Surface* frame, const char* path) {
#if SDL_VERSION_ATLEAST(3, 4, 0)
    return SDL_SavePNG(frame, path);
#else
    // Older SDL saves no PNG: the frame goes through stb's writer as RGBA.
    SDL_Surface* rgba = SDL_ConvertSurface(frame, SDL_PIXELFORMAT_RGBA32);
    if (rgba == nullptr) return false;
    const bool saved = stbi_write_png(path, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) != 0;
    if (!saved) SDL_SetError("couldn't write %s", path);
    SDL_DestroySurface(rgba);
    return saved;
#endif
}

}  // namespace

void Host::buildFrame(FrameClient& client, double time) {
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    ImGui::NewFrame();

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##installer", nullptr, flags);
    client.drawFrame(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y),
                     uiScale(), time);
    ImGui::End();
    ImGui::Render();
}

void Host::advanceFrame(FrameClient& client, double time) {
    rendering = true;
    buildFrame(client, time);
    rendering = false;
}

bool Host::renderFrame(FrameClient& client, double time, const std::string& screenshotPath, bool skipIfUnchanged) {
    rendering = true;
    buildFrame(client, time);
    const bool unchanged = presented.sameAsKept(*ImGui::GetDrawData());
    if (skipIfUnchanged && unchanged && screenshotPath.empty()) {
        // What is on screen already shows this frame.
        rendering = false;
        return true;
    }

    const ImGuiIO& io = ImGui::GetIO();
    SDL_SetRenderScale(renderer, io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    SDL_SetRenderDrawColor(renderer, 23, 22, 21, 255);
    SDL_RenderClear(renderer);
    if (softwareRenderer && !framebufferPopulated) {
        // The software renderer draws into the window's own framebuffer, which the first frame would
        // otherwise fault in one 4 KiB page at a time. Only now: the first pictures are uploaded and
        // their decoded pixels gone, so the window's peak memory stays where it was.
        framebufferPopulated = true;
        if (SDL_Surface* frame = SDL_GetWindowSurface(window); frame && frame->pixels)
            populateBuffer(frame->pixels, static_cast<std::size_t>(frame->pitch) * static_cast<std::size_t>(frame->h));
    }
    if (softwareRenderer) solidFills.lift(*ImGui::GetDrawData());
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);

    bool saved = true;
    if (!screenshotPath.empty()) {
        SDL_Surface* frame = SDL_RenderReadPixels(renderer, nullptr);
        saved = frame && savePng(frame, screenshotPath.c_str());
        if (!saved) SDL_Log("Screenshot failed: %s", SDL_GetError());
        SDL_DestroySurface(frame);
    }
    SDL_RenderPresent(renderer);
    presented.keep();
    ++presentedFrames;
    rendering = false;
    return saved;
}

void Host::runFrameLoop(FrameClient& client) {
    int eager = 3;  // frames still to draw without waiting, after any input
    while (!quitRequested) {
        const bool minimized = isMinimized();
        const bool wait = eager > 0 ? minimized : (client.needsFrames(now()) ? minimized : true);
        const bool handled = pumpEvents(wait);
        if (handled) eager = 3;
        if (quitRequested) break;
        if (isMinimized()) continue;  // nothing is drawn while minimized
        for (const std::string& folder : takeChosenFolders()) client.onFolderChosen(folder);
        for (const std::string& message : takeFolderDialogErrors()) client.onFolderDialogFailed(message);
        // A wake without any event (the 500 ms bound) redraws only what changed.
        renderFrame(client, now(), {}, wait && !handled);
        if (eager > 0) --eager;
    }
}

bool Host::liveResizeWatch(void* userdata, SDL_Event* event) {
    auto* host = static_cast<Host*>(userdata);
    // data1 == 1 marks an expose while the user drags an edge and the loop is held up.
    if (event->type == SDL_EVENT_WINDOW_EXPOSED && event->window.data1 == 1 && host->liveResizeClient &&
        !host->rendering)
        host->renderFrame(*host->liveResizeClient, host->now(), {});
    return true;
}

void Host::watchLiveResize(FrameClient& client) {
    if (offscreen || watching) return;
    liveResizeClient = &client;
    watching = SDL_AddEventWatch(&Host::liveResizeWatch, this);
}

}  // namespace halcyon
