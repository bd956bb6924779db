// Decoding pictures into textures, and the formats of the embedded ones.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "host/asset_bytes.h"
#include "host/texture_image.h"
#include "support/window/offscreen_picture.h"

namespace halcyon::test {
namespace {

TEST(LoadImage, GivesAnEmptyImageAndTheReasonForBadBytes) {
    // The host starts SDL; a software renderer of our own takes the textures.
    const std::unique_ptr<Host> host = offscreenHost();
    ASSERT_TRUE(host);
    SDL_Surface* target = SDL_CreateSurface(8, 8, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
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
    moved = {};
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(target);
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
