// The host on SDL's offscreen driver: what it loads, the frames it saves, and
// how its frame loop hands over folder answers and ends.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "host/fallback_fonts.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

constexpr std::uint32_t kBase = 0x171615;

TEST(Host, LendsEveryFontPictureAndIcon) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    const UiAssets& assets = host->uiAssets();
    ASSERT_NE(assets.fonts, nullptr);
    const float factors[kFontCount] = {1.2f, 1.2f, 1.362f, 1.362f, 1.362f};
    for (int i = 0; i < kFontCount; ++i) {
        EXPECT_NE(assets.fonts[i].font, nullptr) << i;
        EXPECT_FLOAT_EQ(assets.fonts[i].sizeFactor, factors[i]) << i;
    }
    ASSERT_TRUE(assets.artwork1 && assets.artwork1->image().texture);
    EXPECT_EQ(assets.artwork1->image().width, 1920);
    EXPECT_EQ(assets.artwork1->image().height, 960);
    ASSERT_TRUE(assets.artwork2 && assets.artwork2->image().texture);
    EXPECT_EQ(assets.artwork2->image().width, 1920);
    EXPECT_EQ(assets.artwork2->image().height, 900);
    for (int kind = 0; kind < kLauncherKindCount; ++kind) {
        for (int size = 0; size < kIconSizeCount; ++size) {
            const TextureImage* icon = assets.icons[kind][size];
            if (kind == int(LauncherKind::OtherFolder)) {
                EXPECT_EQ(icon, nullptr);
                continue;
            }
            ASSERT_TRUE(icon && icon->texture) << kind << " " << size;
            EXPECT_EQ(icon->width, 32 << size);
            EXPECT_EQ(icon->height, 32 << size);
        }
    }
    // Nothing is ever written to disk by Dear ImGui.
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_EQ(ImGui::GetIO().LogFilename, nullptr);
}

TEST(Host, BodyFacesDrawLettersOnlyASystemFontHas) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    if (fallbackFontFiles(false).empty()) GTEST_SKIP() << "no system font here covers Ł, λ and Ж";
    const FontSlot* fonts = host->uiAssets().fonts;
    for (const ImWchar letter : {ImWchar(0x0141), ImWchar(0x03BB), ImWchar(0x0416)}) {
        EXPECT_TRUE(fonts[NotoRegular].font->IsGlyphInFont(letter)) << letter;
        EXPECT_TRUE(fonts[NotoBold].font->IsGlyphInFont(letter)) << letter;
        // The pixel faces keep to their own letters.
        EXPECT_FALSE(fonts[PixelRegular].font->IsGlyphInFont(letter)) << letter;
    }
}

TEST(Host, SavesTheWholeFrameAtItsPixelSize) {
    for (const float scale : {1.0f, 2.0f}) {
        const std::unique_ptr<Host> host = offscreenHost(1000, 640, scale);
        ASSERT_TRUE(host);
        const Picture picture = renderPicture(*host, [](const UiContext&) {});
        EXPECT_EQ(picture.width, int(1000 * scale));
        EXPECT_EQ(picture.height, int(640 * scale));
        EXPECT_EQ(picture.count(0, 0, picture.width, picture.height, kBase), picture.width * picture.height);
    }
}

TEST(Host, ReportsAScreenshotItCannotWrite) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    struct Nothing final : FrameClient {
        bool needsFrames(double) override { return false; }
        void onFolderChosen(const std::string&) override {}
        void onFolderDialogFailed(const std::string&) override {}
        void drawFrame(ImVec2, ImVec2, float, double) override {}
    } frame;
    TempDir dir;
    EXPECT_FALSE(host->renderFrame(frame, host->now(), (dir / "missing" / "shot.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // The next frame is unaffected.
    EXPECT_TRUE(host->renderFrame(frame, host->now(), (dir / "shot.png").string()));
}

// Draws a text and a part of an artwork, both of which a test may change.
struct Scene final : FrameClient {
    explicit Scene(const Host& host) : artwork(host.uiAssets().artwork1->image()) {}
    bool needsFrames(double) override { return false; }
    void onFolderChosen(const std::string&) override {}
    void onFolderDialogFailed(const std::string&) override {}
    void drawFrame(ImVec2, ImVec2, float, double) override {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->AddText(ImVec2(40, 40), textColour, text.c_str());
        const TextureDraw record = {artwork.texture, sourceX, 0, 200, 100, 100, 200, 300, 300};
        draw->AddCallback(drawTextureCallback, const_cast<TextureDraw*>(&record), sizeof record);
        draw->AddRectFilled(ImVec2(400, 400), ImVec2(420, 420), IM_COL32(200, 100, 50, 255));
    }
    const TextureImage& artwork;
    std::string text = "Install";
    ImU32 textColour = IM_COL32(255, 255, 255, 255);
    float sourceX = 0;
};

// Only a frame that would look exactly like the last one presented is left
// out, and only when asked: every change, also one that only a draw
// callback's own data shows, is presented.
TEST(Host, LeavesOutOnlyAFrameThatLooksLikeTheLastOnePresented) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    Scene scene(*host);
    const double t = host->now();
    host->renderFrame(scene, t, {}, true);
    long presented = host->framesPresented();
    EXPECT_EQ(presented, 1);  // nothing was on screen yet

    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool skipIfUnchanged;
        bool expectPresented;
    };
    const Case cases[] = {
        {"the same frame, asked to leave it out", [](Scene&) {}, true, false},
        {"the same frame, not asked", [](Scene&) {}, false, true},
        {"another text", [](Scene& s) { s.text = "Cancel"; }, true, true},
        {"another colour", [](Scene& s) { s.textColour = IM_COL32(255, 0, 0, 255); }, true, true},
        {"another part of the artwork", [](Scene& s) { s.sourceX = 50; }, true, true},
        {"all as before again", [](Scene&) {}, true, false},
    };
    for (const Case& c : cases) {
        c.change(scene);
        EXPECT_TRUE(host->renderFrame(scene, t, {}, c.skipIfUnchanged));
        EXPECT_EQ(host->framesPresented() - presented, c.expectPresented ? 1 : 0) << c.what;
        presented = host->framesPresented();
    }

    // A frame that only moves the interface on presents nothing, and the next changed frame still shows.
    scene.text = "Back";
    host->advanceFrame(scene, t);
    EXPECT_EQ(host->framesPresented(), presented);
    host->renderFrame(scene, t, {}, true);
    EXPECT_EQ(host->framesPresented() - presented, 1);
    presented = host->framesPresented();

    // A screenshot is always taken, changed or not.
    TempDir dir;
    EXPECT_TRUE(host->renderFrame(scene, t, (dir / "shot.png").string(), true));
    EXPECT_EQ(host->framesPresented() - presented, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

// Records what the loop hands over, and quits after a number of frames.
class Recorder final : public FrameClient {
public:
    Recorder(Host& host, int quitAfter) : host(host), quitAfter(quitAfter) {}
    bool needsFrames(double) override {
        asked.push_back(frames);
        return false;
    }
    void onFolderChosen(const std::string& path) override { events.push_back("chosen " + path); }
    void onFolderDialogFailed(const std::string& message) override { events.push_back("failed " + message); }
    void drawFrame(ImVec2, ImVec2, float, double) override {
        events.push_back("frame");
        if (++frames == quitAfter) host.requestQuit();
    }

    Host& host;
    int quitAfter;
    int frames = 0;
    std::vector<int> asked;  // frames drawn before each needsFrames question
    std::vector<std::string> events;
};

void pushFolderAnswer(const Host& host, const char* text, bool failed) {
    SDL_Event event;
    SDL_zero(event);
    event.type = host.folderEventType();
    event.user.data1 = SDL_strdup(text);
    event.user.data2 = failed ? event.user.data1 : nullptr;
    ASSERT_TRUE(SDL_PushEvent(&event));
}

// A scripted key on "Change" or "Show the file" must not open a real dialog
// or another program while a screenshot is taken.
TEST(Host, OffscreenOpensNoDialogAndNoOtherProgram) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    host->chooseFolder("/tmp");
    EXPECT_FALSE(host->openUrl("file:///tmp"));
    // Nothing arrives for the frame loop to hand over.
    host->pumpEvents(false);
    EXPECT_TRUE(host->takeChosenFolders().empty());
    EXPECT_TRUE(host->takeFolderDialogErrors().empty());
}

TEST(HostFrameLoop, HandsFolderAnswersOverInOrderBeforeTheFrame) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    pushFolderAnswer(*host, "/home/player/mods", false);
    pushFolderAnswer(*host, "no folder dialog is available", true);
    pushFolderAnswer(*host, "/tmp/other", false);
    Recorder recorder(*host, 1);
    host->runFrameLoop(recorder);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"chosen /home/player/mods", "chosen /tmp/other",
                                                         "failed no folder dialog is available", "frame"}));
    EXPECT_TRUE(host->takeChosenFolders().empty());
    EXPECT_TRUE(host->takeFolderDialogErrors().empty());
}

TEST(HostFrameLoop, DrawsThreeFramesBeforeAskingWhetherAnythingMoves) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    Recorder recorder(*host, 4);
    host->runFrameLoop(recorder);
    ASSERT_FALSE(recorder.asked.empty());
    EXPECT_EQ(recorder.asked.front(), 3);
}

// An idle window wakes every 500 ms: an unchanged frame is then left out,
// but any event (an expose, for one) brings the frame back on screen.
TEST(HostFrameLoop, PresentsAnUnchangedFrameAgainOnlyAfterAnEvent) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    struct Idle final : FrameClient {
        explicit Idle(Host& host) : host(host) {}
        bool needsFrames(double) override { return false; }
        void onFolderChosen(const std::string&) override {}
        void onFolderDialogFailed(const std::string&) override {}
        void drawFrame(ImVec2, ImVec2, float, double) override {
            ImGui::GetWindowDrawList()->AddText(ImVec2(40, 40), IM_COL32(255, 255, 255, 255), "Idle");
            ++frames;
            // Three eager frames, two timed wakes, then an event.
            if (frames == 5) {
                presentedBeforeEvent = host.framesPresented();
                SDL_Event expose;
                SDL_zero(expose);
                expose.type = SDL_EVENT_WINDOW_EXPOSED;
                expose.window.windowID = 0;
                SDL_PushEvent(&expose);
            }
            if (frames == 6) host.requestQuit();
        }
        Host& host;
        int frames = 0;
        long presentedBeforeEvent = -1;
    } idle(*host);
    host->runFrameLoop(idle);
    EXPECT_EQ(idle.frames, 6);
    EXPECT_EQ(idle.presentedBeforeEvent, 3);
    // The frame drawn after the event was presented although nothing changed.
    EXPECT_EQ(host->framesPresented(), 4);
}

TEST(HostFrameLoop, EndsOnTheSystemsQuitWithoutDrawing) {
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&quit));
    Recorder recorder(*host, 100);
    host->runFrameLoop(recorder);
    EXPECT_EQ(recorder.frames, 0);
    EXPECT_TRUE(host->quitIsRequested());
}

TEST(HostFrameLoop, AnswersLeftInTheQueueAreReleasedWithTheHost) {
    // Run under a leak checker this shows the texts are freed; here it must simply not crash.
    std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    pushFolderAnswer(*host, "/never/read", false);
    host.reset();
}

}  // namespace
}  // namespace halcyon::test
