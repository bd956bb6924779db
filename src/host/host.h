// The window: SDL video, one window with one renderer, Dear ImGui with its
// backends, the fonts and pictures, the frame loop and the platform services.
// The same host runs invisibly on SDL's offscreen driver for screenshots.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/fallback_fonts.h"
#include "host/frame_client.h"
#include "host/frame_record.h"
#include "host/host_services.h"
#include "host/lazy_picture.h"
#include "host/solid_fills.h"
#include "host/ui_assets.h"
#include "host/window_scale.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace halcyon {

struct DecodedPictures;

struct HostConfig {
    std::int32_t width = 1000;  // interface units
    std::int32_t height = 640;
    bool offscreen = false;  // screenshot mode
    float scale = 0;         // fixed interface scale; 0 picks one from the display
};

class Host final : public HostServices {
public:
    // A ready host, or nullptr with the reason in error.
    static std::unique_ptr<Host> create(const HostConfig& config, std::string& error);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Seconds on SDL's monotonic clock.
    double now() const;
    float uiScale() const;
    // Sizes the window for the interface scale; forced at the start, which also places it.
    void applyScale(bool force);
    bool isMinimized() const;

    // Handles pending events, first waiting up to 500 ms when asked; true if any was handled.
    bool pumpEvents(bool wait);
    // Renders and presents one frame; with a path also saves it as PNG. False only when saving failed.
    // When asked, a frame that would look exactly like the last one presented is left out.
    bool renderFrame(FrameClient& client, double now, const std::string& screenshotPath, bool skipIfUnchanged = false);
    // Runs one frame of the interface (input, layout, draw lists) without drawing it into pixels.
    void advanceFrame(FrameClient& client, double now);
    // Frames presented so far.
    long framesPresented() const { return presentedFrames; }
    // Runs until the window is to close.
    void runFrameLoop(FrameClient& client);
    // Redraws while the user drags a window edge (once; never offscreen).
    void watchLiveResize(FrameClient& client);
    bool quitIsRequested() const { return quitRequested; }

    std::vector<std::string> takeChosenFolders();
    std::vector<std::string> takeFolderDialogErrors();
    const UiAssets& uiAssets() const { return assets; }
    std::uint32_t folderEventType() const { return folderEvent; }

    void chooseFolder(const std::string& startFolder) override;
    void copyToClipboard(const std::string& text) override;
    void requestQuit() override;
    bool openUrl(const std::string& url) override;

private:
    Host() = default;
    bool start(const HostConfig& config, std::string& error);
    // Centred, unless a window of this size is larger than the usable area of its display.
    void placeWindow(int width, int height);
    DisplayFacts displayFacts() const;
    void loadPictures(DecodedPictures decoded);
    void handleEvent(const SDL_Event& event);
    void buildFrame(FrameClient& client, double now);
    static bool liveResizeWatch(void* host, SDL_Event* event);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool imguiCreated = false;
    bool platformBackend = false;
    bool rendererBackend = false;
    bool sdlStarted = false;
    bool offscreen = false;
    float scaleOverride = 0;
    float appliedScale = 1.0f;
    std::int32_t baseWidth = 1000;
    std::int32_t baseHeight = 640;
    bool quitRequested = false;
    std::uint32_t folderEvent = 0;
    std::vector<std::string> chosenFolders;
    std::vector<std::string> folderDialogErrors;
    FrameClient* liveResizeClient = nullptr;
    bool watching = false;
    bool rendering = false;
    FrameRecord presented;
    bool softwareRenderer = false;  // opaque rectangles are then drawn as plain fills
    bool framebufferPopulated = false;
    SolidFills solidFills;
    long presentedFrames = 0;

    FontSlot fonts[kFontCount];
    std::vector<LoadedFallbackFont> fallbackFonts;  // the font atlas reads these bytes
    LazyPicture artwork1;
    LazyPicture artwork2;
    TextureImage icons[kLauncherKindCount - 1][kIconSizeCount];
    UiAssets assets;
};

}  // namespace halcyon
