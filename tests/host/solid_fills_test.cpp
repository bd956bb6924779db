// Opaque rectangles taken out of a frame's geometry and drawn as plain fills
// must put exactly the pixels on screen that the software renderer draws for
// the geometry itself, in the same order with everything around them.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer3.h>

#include <cstdint>
#include <vector>

#include "host/solid_fills.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

// Every kind of geometry the interface draws, overlapping so that a fill out
// of its place would show.
class Shapes final : public FrameClient {
public:
    bool needsFrames(double) override { return false; }
    void onFolderChosen(const std::string&) override {}
    void onFolderDialogFailed(const std::string&) override {}
    void drawFrame(ImVec2, ImVec2, float, double) override {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        const ImU32 copper = IM_COL32(0xB8, 0x73, 0x33, 255);
        draw->AddRectFilled(ImVec2(0, 0), ImVec2(240, 160), IM_COL32(23, 22, 21, 255));                 // lifted
        draw->AddRectFilled(ImVec2(10, 10), ImVec2(90, 60), IM_COL32(200, 40, 40, 128));               // translucent
        draw->AddTriangleFilled(ImVec2(100, 10), ImVec2(140, 10), ImVec2(100, 50), copper);            // three indices
        draw->AddRectFilled(ImVec2(120, 20), ImVec2(180, 70), IM_COL32(40, 160, 90, 255));             // lifted
        draw->AddRectFilledMultiColor(ImVec2(0, 80), ImVec2(120, 150), IM_COL32(23, 22, 21, 214),
                                      IM_COL32(23, 22, 21, 0), IM_COL32(23, 22, 21, 0), IM_COL32(23, 22, 21, 214));
        draw->AddText(ImVec2(20, 90), IM_COL32(231, 237, 244, 255), "Install here");                   // glyphs
        draw->AddRectFilled(ImVec2(150, 90), ImVec2(200, 130), copper, 6.0f);                          // rounded
        draw->PushClipRect(ImVec2(130, 100), ImVec2(230, 120));
        draw->AddRectFilled(ImVec2(120, 80), ImVec2(220, 140), IM_COL32(90, 120, 230, 255));           // lifted, clipped
        draw->PopClipRect();
        draw->AddRectFilled(ImVec2(10.5f, 20.25f), ImVec2(40.75f, 70.5f), IM_COL32(250, 250, 250, 255));  // lifted
        draw->AddRectFilled(ImVec2(30, 30), ImVec2(70, 75), IM_COL32(0, 0, 0, 96));                    // over it
    }
};

struct Pixels {
    int width = 0;
    std::vector<std::uint32_t> values;
};

// Draws the frame's draw data as the host does and reads every pixel back.
Pixels drawAndRead(ImDrawData& data, SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 23, 22, 21, 255);
    SDL_RenderClear(renderer);
    ImGui_ImplSDLRenderer3_RenderDrawData(&data, renderer);
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    SDL_Surface* rgba = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32) : nullptr;
    Pixels pixels;
    if (rgba) {
        pixels.width = rgba->w;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgba->pixels) +
                                                                      std::size_t(y) * rgba->pitch);
            pixels.values.insert(pixels.values.end(), row, row + rgba->w);
        }
    }
    SDL_DestroySurface(rgba);
    SDL_DestroySurface(read);
    return pixels;
}

TEST(SolidFills, DrawOpaqueRectanglesAsFillsWithTheSamePixels) {
    const std::unique_ptr<Host> host = offscreenHost(240, 160);
    ASSERT_TRUE(host);
    int windows = 0;
    SDL_Window** list = SDL_GetWindows(&windows);
    ASSERT_TRUE(list && windows == 1);
    SDL_Renderer* renderer = SDL_GetRenderer(list[0]);
    SDL_free(list);
    ASSERT_NE(renderer, nullptr);
    ASSERT_STREQ(SDL_GetRendererName(renderer), SDL_SOFTWARE_RENDERER);

    Shapes shapes;
    host->advanceFrame(shapes, host->now());
    ImDrawData& data = *ImGui::GetDrawData();
    const Pixels asGeometry = drawAndRead(data, renderer);
    ASSERT_FALSE(asGeometry.values.empty()) << SDL_GetError();

    SolidFills fills;
    EXPECT_EQ(fills.lift(data), 4);
    const Pixels asFills = drawAndRead(data, renderer);
    ASSERT_EQ(asFills.values.size(), asGeometry.values.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < asFills.values.size(); ++i)
        if (asFills.values[i] != asGeometry.values[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at " << first % asFills.width << "," << first / asFills.width;
}

}  // namespace
}  // namespace halcyon::test
