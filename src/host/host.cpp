// Host creation, the interface scale and destruction.
#include "host/host.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>

#include <cmath>
#include <future>

#include "host/asset_bytes.h"
#include "host/fallback_fonts.h"
#include "host/fonts.h"
#include "host/graphics_hardware.h"
#include "host/sdl_memory.h"
#include "host/window_icon.h"

namespace halcyon {

struct DecodedPictures {
    DecodedImage icons[assets::kIconLaunchers * assets::kIconSizes];
};

namespace {

DecodedPictures decodePictures() {
    DecodedPictures pictures;
    for (int i = 0; i < assets::kIconLaunchers * assets::kIconSizes; ++i)
        pictures.icons[i] = decodeImage(assets::launcherIcons[i].data, assets::launcherIcons[i].size);
    return pictures;
}

}  // namespace

std::unique_ptr<Host> Host::create(const HostConfig& config, std::string& error) {
    std::unique_ptr<Host> host(new Host());
    if (!host->start(config, error)) return nullptr;  // the partly built host is torn down here
    return host;
}

bool Host::start(const HostConfig& config, std::string& error) {
    useLargePagesForSdl();
    baseWidth = config.width;
    baseHeight = config.height;
    offscreen = config.offscreen;
    scaleOverride = config.scale;
    // The icons decode on a thread of their own while SDL, the window and the fonts start (or here, when
    // no thread can be had); so does the first artwork, which most screens show. The other one waits
    // for the screen that shows it.
    std::future<DecodedPictures> pictures = std::async(std::launch::async | std::launch::deferred, decodePictures);
    // Reading the system's font list takes as long as SDL's start; it runs beside it. The CJK faces
    // are wanted when the real home folder (not --home), under which the launcher folders shown
    // live, needs them. The folder is asked for here: SDL's copy of the environment must not be
    // made by two threads at once.
    const char* home = SDL_GetUserFolder(SDL_FOLDER_HOME);
    std::future<std::vector<LoadedFallbackFont>> fallbacks = std::async(
        std::launch::async | std::launch::deferred, loadFallbackFonts, pathNeedsCjkFonts(home ? home : ""));
    artwork1.setSource(assets::artwork1.data, assets::artwork1.size);
    artwork1.decodeAhead();
    artwork2.setSource(assets::artwork2.data, assets::artwork2.size);
    // The software renderer draws straight into the window's own buffer; the framebuffer hint keeps SDL
    // from putting an OpenGL texture behind that buffer, which costs more start-up time and memory than
    // the whole rest of the window.
    if (offscreen) {
        SDL_SetHint("SDL_VIDEO_DRIVER", "offscreen");
        SDL_SetHint("SDL_RENDER_DRIVER", "software");
        SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "0");
    } else if (!graphicsHardwarePresent()) {
        // SDL's default would be OpenGL on a software rasteriser: slower and far larger for the same pixels.
        SDL_SetHint("SDL_RENDER_DRIVER", "software");
        SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "0");
    }
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    sdlStarted = true;
    folderEvent = SDL_RegisterEvents(1);

    window = SDL_CreateWindow("HALCYON Installer", baseWidth, baseHeight,
                              SDL_WINDOW_HIGH_PIXEL_DENSITY | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    renderer = SDL_CreateRenderer(window, nullptr);
    if (!renderer) {
        error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderVSync(renderer, 1);
    softwareRenderer = isSoftwareRenderer(renderer);
    applyScale(true);
    setWindowIcon(window);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    imguiCreated = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the window never writes to disk
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.Colors[ImGuiCol_NavCursor] = ImVec4(0, 0, 0, 0);  // the interface draws its own focus ring

    platformBackend = ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
    rendererBackend = platformBackend && ImGui_ImplSDLRenderer3_Init(renderer);
    if (!rendererBackend) {
        error = "Dear ImGui backend initialisation failed";
        return false;
    }
    fallbackFonts = fallbacks.get();
    if (!loadFonts(fonts, fallbackFonts, error)) return false;
    loadPictures(pictures.get());

    assets.fonts = fonts;
    assets.artwork1 = &artwork1;
    assets.artwork2 = &artwork2;
    for (int kind = 0; kind < kLauncherKindCount - 1; ++kind)
        for (int size = 0; size < kIconSizeCount; ++size) assets.icons[kind][size] = &icons[kind][size];

    SDL_ShowWindow(window);
    return true;
}

void Host::loadPictures(DecodedPictures decoded) {
    // Not fatal: a missing picture stays empty and the interface draws around it.
    std::string error;
    // Each decoded picture goes as soon as its texture exists, so that never more than one is held twice.
    const auto upload = [&](DecodedImage& image) {
        TextureImage texture = uploadImage(renderer, image, error);
        image.pixels.reset();
        return texture;
    };
    artwork1.setRenderer(renderer);
    artwork2.setRenderer(renderer);
    for (int kind = 0; kind < assets::kIconLaunchers; ++kind)
        for (int size = 0; size < assets::kIconSizes; ++size)
            icons[kind][size] = upload(decoded.icons[kind * assets::kIconSizes + size]);
    if (!error.empty()) SDL_Log("Artwork: %s", error.c_str());
}

Host::~Host() {
    if (watching) SDL_RemoveEventWatch(&Host::liveResizeWatch, this);
    if (imguiCreated) {
        if (rendererBackend) ImGui_ImplSDLRenderer3_Shutdown();
        if (platformBackend) ImGui_ImplSDL3_Shutdown();
        ImGui::DestroyContext();
    }
    artwork1.release();
    artwork2.release();
    for (auto& kind : icons)
        for (TextureImage& icon : kind) icon = {};
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) {
        // Folder answers still queued own their texts.
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, folderEvent, folderEvent) > 0) SDL_free(event.user.data1);
        SDL_Quit();
    }
}

double Host::now() const { return static_cast<double>(SDL_GetTicksNS()) / 1e9; }

bool Host::isMinimized() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0; }

DisplayFacts Host::displayFacts() const {
    DisplayFacts facts;
    facts.displayScale = SDL_GetWindowDisplayScale(window);
    facts.pixelDensity = SDL_GetWindowPixelDensity(window);
    SDL_Rect usable;
    const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (display != 0 && SDL_GetDisplayUsableBounds(display, &usable)) {
        facts.usableKnown = true;
        facts.usableWidth = usable.w;
        facts.usableHeight = usable.h;
    }
    return facts;
}

float Host::uiScale() const { return interfaceScale(scaleOverride, offscreen, displayFacts()); }

void Host::placeWindow(int width, int height) {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A window the screen can't hold (a --scale chosen by hand can ask for that) starts at the usable
    // area's edge instead of centred, so that its title bar stays reachable.
    SDL_Rect usable;
    const SDL_DisplayID display = SDL_GetDisplayForWindow(window);
    if (!offscreen && display != 0 && SDL_GetDisplayUsableBounds(display, &usable)) {
        if (width > usable.w) x = usable.x;
        if (height > usable.h) y = usable.y;
    }
    SDL_SetWindowPosition(window, x, y);
}

void Host::applyScale(bool force) {
    const DisplayFacts facts = displayFacts();
    const float s = interfaceScale(scaleOverride, offscreen, facts);
    if (!force && std::fabs(s - appliedScale) < 0.01f) return;
    int currentWidth = 0, currentHeight = 0;
    SDL_GetWindowSize(window, &currentWidth, &currentHeight);
    const WindowSize size =
        scaledWindowSize(s, force, baseWidth, baseHeight, currentWidth, currentHeight, appliedScale, offscreen, facts);
    SDL_SetWindowMinimumSize(window, size.minWidth, size.minHeight);
    SDL_SetWindowSize(window, size.width, size.height);
    // Placed once, at the start: later the window stays where the player put it.
    if (force) placeWindow(size.width, size.height);
    appliedScale = s;
}

}  // namespace halcyon
