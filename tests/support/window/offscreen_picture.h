// The host on SDL's offscreen driver with the software renderer: draw one
// frame, save it as PNG through the host, and read the pixels back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/host.h"
#include "ui/ui_context.h"

namespace halcyon::test {

std::unique_ptr<Host> offscreenHost(std::int32_t width = 1000, std::int32_t height = 640, float scale = 1.0f);

// One offscreen host, 1000 x 640 at scale 1, shared by a whole test suite.
class OffscreenSuite : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override { ASSERT_TRUE(host); }
    static Host* host;
};

// What Picture::rgb gives outside the picture: no colour a pixel can have.
constexpr std::uint32_t kNoPixel = 0xFF000000u;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // 0xRRGGBB of a pixel (all frames are opaque); kNoPixel outside the picture.
    std::uint32_t rgb(int x, int y) const;
    // How many pixels of a rectangle [x0, x1) x [y0, y1) have this colour.
    int count(int x0, int y0, int x1, int y1, std::uint32_t rgb) const;
};

// Reads a PNG with stb_image; an empty picture when it cannot.
Picture readPng(const std::filesystem::path& path);

// Renders one frame whose content is draw(ctx) and returns what was saved.
Picture renderPicture(Host& host, const std::function<void(const UiContext&)>& draw);

// 0xRRGGBB of a packed ImGui colour.
std::uint32_t rgbOf(unsigned int imguiColor);

}  // namespace halcyon::test
