// Decoding pictures into textures, and the formats of the embedded ones.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/asset_bytes.h"
#include "host/texture_image.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

// The host starts SDL; a software renderer of our own, drawing into a surface,
// takes the textures. Textures made after it go before it.
struct SoftwareCanvas {
    SoftwareCanvas(int width, int height, SDL_PixelFormat format)
        : host(offscreenHost()), target(SDL_CreateSurface(width, height, format)),
          renderer(target ? SDL_CreateSoftwareRenderer(target) : nullptr) {}
    ~SoftwareCanvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_DestroySurface(target);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    std::unique_ptr<Host> host;
    SDL_Surface* target;
    SDL_Renderer* renderer;
};

TEST(LoadImage, GivesAnEmptyImageAndTheReasonForBadBytes) {
    const SoftwareCanvas canvas(8, 8, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(canvas.host);
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = canvas.renderer;
    std::string error = "an earlier failure";

    TextureImage empty = loadImage(renderer, assets::artwork1.data, 0, error);
    EXPECT_EQ(empty.texture, nullptr);
    EXPECT_EQ(error, "image data is empty or too large");

    // A PNG signature followed by rubbish.
    const unsigned char corrupt[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    TextureImage broken = loadImage(renderer, corrupt, sizeof corrupt, error);
    EXPECT_EQ(broken.texture, nullptr);
    EXPECT_EQ(broken.width, 0);
    EXPECT_TRUE(error.starts_with("image decoding failed: ")) << error;
    EXPECT_GT(error.size(), std::string("image decoding failed: ").size());

    // Success leaves the last error alone; the record owns the texture and moves.
    TextureImage good = loadImage(renderer, assets::launcherIcons[0].data, assets::launcherIcons[0].size, error);
    ASSERT_NE(good.texture, nullptr);
    EXPECT_TRUE(error.starts_with("image decoding failed: "));
    TextureImage moved = std::move(good);
    EXPECT_EQ(good.texture, nullptr);
    EXPECT_EQ(moved.width, 32);
}

// Reads back a rectangle of what the renderer drew, as 0xRRGGBB.
std::vector<std::uint32_t> drawnPixels(SDL_Renderer* renderer, SDL_Rect rect) {
    std::vector<std::uint32_t> pixels;
    SDL_Surface* read = SDL_RenderReadPixels(renderer, &rect);
    if (!read) return pixels;
    for (int y = 0; y < read->h; ++y)
        for (int x = 0; x < read->w; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_ReadSurfacePixel(read, x, y, &r, &g, &b, nullptr);
            pixels.push_back(std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
        }
    SDL_DestroySurface(read);
    return pixels;
}

// A picture decoded for opaque use is drawn without blending, in a format
// without alpha, and looks exactly as the same picture decoded with alpha:
// copied 1:1 and stretched both.
TEST(LoadImage, AnOpaquePictureDrawsTheSamePixelsAsWithAlpha) {
    const SoftwareCanvas canvas(200, 100, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_TRUE(canvas.host);
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = canvas.renderer;
    const assets::AssetBytes& rgbIcon = assets::launcherIcons[1];  // 64 x 64, no alpha in the file
    std::string error;
    DecodedImage opaque = decodeImage(rgbIcon.data, rgbIcon.size, PixelUse::Opaque);
    EXPECT_EQ(opaque.channels, 3);
    const TextureImage plain = uploadImage(renderer, opaque, error);
    const TextureImage withAlpha = uploadImage(renderer, decodeImage(rgbIcon.data, rgbIcon.size), error);
    ASSERT_TRUE(plain.texture && withAlpha.texture) << error;
    EXPECT_EQ(plain.width, 64);
    EXPECT_EQ(plain.height, 64);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(plain.texture, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_NONE);
    const auto format = SDL_PixelFormat(
        SDL_GetNumberProperty(SDL_GetTextureProperties(plain.texture), SDL_PROP_TEXTURE_FORMAT_NUMBER, 0));
    EXPECT_FALSE(SDL_ISPIXELFORMAT_ALPHA(format)) << SDL_GetPixelFormatName(format);

    struct Case {
        const char* what;
        SDL_FRect source;
        float size;
    };
    const Case cases[] = {
        {"copied", {0, 0, 64, 64}, 64},
        {"stretched", {5, 7, 40, 40}, 97},
        {"shrunk", {0, 0, 64, 64}, 23},
    };
    for (const Case& c : cases) {
        SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
        SDL_RenderClear(renderer);
        const SDL_FRect left = {0, 0, c.size, c.size}, right = {100, 0, c.size, c.size};
        SDL_RenderTexture(renderer, withAlpha.texture, &c.source, &left);
        SDL_RenderTexture(renderer, plain.texture, &c.source, &right);
        const int n = int(c.size);
        EXPECT_EQ(drawnPixels(renderer, {0, 0, n, n}), drawnPixels(renderer, {100, 0, n, n})) << c.what;
    }
}

// The PNG header's colour type: 2 is RGB, 6 is RGBA.
int pngColourType(const assets::AssetBytes& png) { return png.size > 25 ? png.data[25] : -1; }

TEST(EmbeddedPictures, LauncherIconsAreRgbForTheMinecraftLauncherAndRgbaOtherwise) {
    for (int kind = 0; kind < assets::kIconLaunchers; ++kind)
        for (int size = 0; size < assets::kIconSizes; ++size)
            EXPECT_EQ(pngColourType(assets::launcherIcons[kind * assets::kIconSizes + size]), kind == 0 ? 2 : 6)
                << kind << " " << size;
}

TEST(EmbeddedPictures, ArtworkIsJpeg) {
    for (const assets::AssetBytes* art : {&assets::artwork1, &assets::artwork2}) {
        ASSERT_GT(art->size, 3u);
        EXPECT_EQ(art->data[0], 0xFF);
        EXPECT_EQ(art->data[1], 0xD8);
    }
}

}  // namespace
}  // namespace halcyon::test
