/*
 * Renders test pictures offscreen and reads them back as RGBA pixels. DrawingFrame adapts a
 * drawing callback to the host's frame interface, and renderPicture saves one frame to a temporary
 * PNG. readPng decodes that PNG with stb_image into a Picture, whose lookups give kNoPixel outside
 * the image. OffscreenSuite shares one host across a test suite, created in SetUpTestSuite and
 * deleted in TearDownTestSuite.
 */
#include "support/window/offscreen_picture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include "support/test_support.h"

namespace halcyon::test {
namespace {

class DrawingFrame final : public FrameClient {
public:
    explicit DrawingFrame(const Host& host, const std::function<void(const UiContext&)>& draw) : host(host), draw(draw) {}
    // False asks the host for no further frames.
    bool needsFrames(double) override { return false; }
    void onFolderChosen(const std::string&) override {}
    void onFolderDialogFailed(const std::string&) override {}
    void drawFrame(ImVec2, ImVec2, float scale, double) override {
        draw(UiContext{ImGui::GetWindowDrawList(), host.uiAssets().fonts, scale});
    }

private:
    const Host& host;
    // Only a reference is held, so the callback must outlive the frame, as it does inside
    // renderPicture.
    const std::function<void(const UiContext&)>& draw;
};

}  // namespace

std::unique_ptr<Host> offscreenHost(std::int32_t width, std::int32_t height, float scale) {
    std::string error;
    std::unique_ptr<Host> host = Host::create(HostConfig{width, height, true, scale}, error);
    // A failed create records a test failure with the reason and returns null.
    EXPECT_TRUE(host) << error;
    return host;
}

Host* OffscreenSuite::host = nullptr;

void OffscreenSuite::SetUpTestSuite() { host = offscreenHost().release(); }

void OffscreenSuite::TearDownTestSuite() {
    delete host;
    host = nullptr;
}

std::uint32_t Picture::rgb(int x, int y) const {
    // A picture the program never saved is empty: its checks fail instead of reading past it.
    if (x < 0 || y < 0 || x >= width || y >= height) return kNoPixel;
    // Rows hold width pixels of four bytes; (2,1) in a 10-wide picture starts at byte (1×10+2)×4 =
    // 48.
    const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
    // Packs the first three bytes high to low and drops alpha.
    return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

// Counts over the half-open box [x0,x1) by [y0,y1); cells outside the picture read as kNoPixel.
int Picture::count(int x0, int y0, int x1, int y1, std::uint32_t colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += rgb(x, y) == colour;
    return n;
}

Picture readPng(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    const std::string bytes = readFile(path);  // a path in this system's own form
    if (bytes.empty()) return {};
    // Asking for four channels makes stb convert any PNG to RGBA; channels receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &picture.width, &picture.height, &channels, 4);
    if (!pixels) return {};
    // The pixels are copied before stb's buffer is freed.
    picture.rgba.assign(pixels, pixels + std::size_t(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

Picture renderPicture(Host& host, const std::function<void(const UiContext&)>& draw) {
    TempDir dir;
    DrawingFrame frame(host, draw);
    const std::filesystem::path png = dir / "frame.png";
    EXPECT_TRUE(host.renderFrame(frame, host.now(), png.string()));
    return readPng(png);
}

// Swaps the lowest and third bytes and drops the top one, into the order rgb returns: 0xFF0000FF
// gives 0xFF0000.
std::uint32_t rgbOf(unsigned int c) { return (c & 0xFF) << 16 | (c >> 8 & 0xFF) << 8 | (c >> 16 & 0xFF); }

}  // namespace halcyon::test
