// The drawing primitives, rendered offscreen by the software renderer and read
// back from the saved PNG. Rectangles land on whole pixels, so colours are exact.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "host/product_mark.h"
#include "support/window/offscreen_picture.h"
#include "ui/borders.h"
#include "ui/image_drawing.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"

namespace halcyon::test {
namespace {

// Packed as 0xRRGGBB, the form Picture::rgb returns and twoColourImage unpacks, with red in bits
// 16 to 23.
const std::uint32_t kBase = rgbOf(Palette::Base);
const std::uint32_t kCopper = rgbOf(Palette::Copper);
const std::uint32_t kAmber = rgbOf(Palette::Amber);
const std::uint32_t kGreen = rgbOf(Palette::Green);

using Drawing = OffscreenSuite;

TEST_F(Drawing, BorderIsFourRectanglesInsideTheRectangle) {
    const Picture p = renderPicture(*host, [](const UiContext& ui) {
        drawBorder(ui.draw, Rect{100, 100, 200, 160}, Palette::Copper, 3);
    });
    ASSERT_EQ(p.width, 1000);
    // Border pixels are the outer area less the inner one: 100 x 60 = 6000 minus 94 x 54 = 5076
    // leaves 924, with thickness 3 taken off each side.
    EXPECT_EQ(p.count(100, 100, 200, 160, kCopper), 100 * 60 - 94 * 54);
    EXPECT_EQ(p.count(103, 103, 197, 157, kBase), 94 * 54);
    // Counting one pixel wider on every side gives the same total, which pins the exclusive far
    // edges at 200 and 160.
    EXPECT_EQ(p.count(99, 99, 201, 161, kCopper), 100 * 60 - 94 * 54);  // nothing outside
    // Outer corners, then the innermost pixel of the left, right and bottom edges: 200 - 3 = 197
    // and 160 - 3 = 157.
    for (const auto& [x, y] : {std::pair{100, 100}, {199, 159}, {102, 130}, {197, 130}, {150, 157}})
        EXPECT_EQ(p.rgb(x, y), kCopper) << x << "," << y;
}

TEST_F(Drawing, DashedBorderStartsAtTheCornerAndEndsAtTheEdge) {
    const Picture p = renderPicture(*host, [](const UiContext& ui) {
        // The loops below expect edges 2 pixels thick and dashes of 4 Copper pixels then 4 Base, a
        // period of 8 counted from the top-left corner.
        drawDashedBorder(ui.draw, Rect{300, 100, 343, 135}, Palette::Copper, 2, 4);
    });
    // Along the top and bottom (clear of the side edges): dashes from 300, 308, ...
    for (int x = 302; x < 341; ++x) {
        // For example x = 306 gives 6, a gap, and x = 308 gives 0, the start of the next dash.
        const bool dash = (x - 300) % 8 < 4;
        EXPECT_EQ(p.rgb(x, 100), dash ? kCopper : kBase) << x;
        EXPECT_EQ(p.rgb(x, 101), dash ? kCopper : kBase) << x;
        // Row 133 is the bottom edge's first row: 135 - 2, since the far edge is exclusive.
        EXPECT_EQ(p.rgb(x, 133), dash ? kCopper : kBase) << x;
        EXPECT_EQ(p.rgb(x, 102), kBase) << x;
    }
    // Down the sides: from 100, 108, ... the last from 132 cut by the bottom edge.
    for (int y = 102; y < 135; ++y) {
        const bool dash = (y - 100) % 8 < 4;
        EXPECT_EQ(p.rgb(300, y), dash ? kCopper : kBase) << y;
        EXPECT_EQ(p.rgb(342, y), dash ? kCopper : kBase) << y;
        // Column 302 is just inside the left edge, so only rows 133 and 134 of the bottom edge
        // cover it, where x = 302 falls in the first dash.
        EXPECT_EQ(p.rgb(302, y), y >= 133 ? kCopper : kBase) << y;
    }
    EXPECT_EQ(p.rgb(301, 135), kBase);
    EXPECT_EQ(p.rgb(343, 100), kBase);
    EXPECT_EQ(p.rgb(320, 115), kBase);
}

TEST_F(Drawing, FocusRingSitsOutsideTheRectangleByGapAndThickness) {
    for (const float scale : {1.0f, 2.0f}) {
        const Picture p = renderPicture(*host, [scale](const UiContext& ui) {
            drawFocusRing(ui.draw, Rect{500, 100, 560, 140}, scale, Palette::Amber, 5);
        });
        const int t = int(3 * scale), o = int(5 * scale) + t;  // line(3), px(5) + line(3)
        const int x0 = 500 - o, y0 = 100 - o, x1 = 560 + o, y1 = 140 + o;
        // At scale 1: t = 3 and o = 8, so the ring spans 492..568 by 92..148, and 76 x 56 = 4256
        // minus 70 x 50 = 3500 gives 756; at scale 2, 92 x 72 - 80 x 60 = 1824.
        const int ring = (x1 - x0) * (y1 - y0) - (x1 - x0 - 2 * t) * (y1 - y0 - 2 * t);
        // The count box is 2 pixels larger than the ring, so any Amber drawn past it would also
        // count.
        EXPECT_EQ(p.count(x0 - 2, y0 - 2, x1 + 2, y1 + 2, kAmber), ring) << scale;
        EXPECT_EQ(p.rgb(x0, y0), kAmber);
        EXPECT_EQ(p.rgb(x0 + t - 1, y0 + t - 1), kAmber);
        EXPECT_EQ(p.rgb(x0 + t, y0 + t), kBase);
        EXPECT_EQ(p.rgb(500, 100), kBase);
    }
}

TEST_F(Drawing, PixelIconsCellByCellAtPixelSizesOneAndTwo) {
    for (const PixelIcon icon : {PixelIcon::Hourglass, PixelIcon::Notebook, PixelIcon::Download}) {
        const Picture p = renderPicture(*host, [icon](const UiContext& ui) {
            // Positions are rounded to whole pixels first.
            drawPixelIcon(ui.draw, icon, ImVec2(100.4f, 300.4f), 1, Palette::Copper, Palette::Amber);
            drawPixelIcon(ui.draw, icon, ImVec2(200, 300), 2, Palette::Copper, Palette::Amber);
        });
        const char* const* rows = pixelIconRows(icon);
        for (const auto& [ox, pixel] : {std::pair{100, 1}, {200, 2}}) {
            for (int y = 0; y < kPixelIconCells * pixel; ++y) {
                for (int x = 0; x < kPixelIconCells * pixel; ++x) {
                    // Each screen pixel finds its cell by dividing by the pixel size: at size 2,
                    // pixel (5, 3) reads rows[1][2].
                    const char cell = rows[y / pixel][x / pixel];
                    // '#' cells take the first colour, '+' cells the second, and any other
                    // character leaves the background.
                    const std::uint32_t want = cell == '#' ? kCopper : cell == '+' ? kAmber : kBase;
                    ASSERT_EQ(p.rgb(ox + x, 300 + y), want) << int(icon) << " pixel " << pixel << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(Drawing, ProductMarkDrawsEveryCellInThePalette) {
    // The mark's letters are the palette's colours, so the logo PNG, the window icon and the header agree.
    EXPECT_EQ(productMarkColor('e'), rgbOf(Palette::Base));
    EXPECT_EQ(productMarkColor('s'), rgbOf(Palette::Surface));
    EXPECT_EQ(productMarkColor('h'), rgbOf(Palette::Amber));
    EXPECT_EQ(productMarkColor('c'), rgbOf(Palette::Copper));
    EXPECT_EQ(productMarkColor('d'), rgbOf(Palette::CopperDark));
    EXPECT_EQ(productMarkColor('?'), rgbOf(Palette::Surface));

    const Picture p = renderPicture(*host, [](const UiContext& ui) { drawLogo(ui.draw, ImVec2(40, 40), 3); });
    // At size 3 each mark cell covers 3 x 3 screen pixels, found by dividing by 3.
    for (int y = 0; y < kProductMarkCells * 3; ++y)
        for (int x = 0; x < kProductMarkCells * 3; ++x)
            ASSERT_EQ(p.rgb(40 + x, 40 + y), productMarkColor(productMarkRows[y / 3][x / 3])) << x << "," << y;
    EXPECT_EQ(p.rgb(39, 40), kBase);
    EXPECT_EQ(p.rgb(88, 60), kBase);
}

// A picture made here: left half one colour, right half another.
TextureImage twoColourImage(std::uint32_t left, std::uint32_t right, int width, int height) {
    // Four bytes per pixel, red, green, blue and then alpha 255, row by row, as the stride of
    // width * 4 below assumes.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Columns below width / 2 get the left colour: for width 8, columns 0 to 3 are left
            // and 4 to 7 right.
            const std::uint32_t c = x < width / 2 ? left : right;
            pixels.insert(pixels.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 255});
        }
    std::string png;
    // The writer hands the PNG bytes to this callback, which appends them to png, possibly over
    // several calls.
    stbi_write_png_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                           &png, width, height, 4, pixels.data(), width * 4);
    // The host's one window and its renderer.
    SDL_Window** windows = SDL_GetWindows(nullptr);
    SDL_Renderer* renderer = windows && windows[0] ? SDL_GetRenderer(windows[0]) : nullptr;
    SDL_free(windows);
    std::string error;
    TextureImage image = loadImage(renderer, reinterpret_cast<const unsigned char*>(png.data()), png.size(), error);
    // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(image.texture) << error;
    return image;
}

TEST_F(Drawing, ImagesCoverAndContainInsideTheirClip) {
    const TextureImage green = twoColourImage(kGreen, kGreen, 4, 2);
    const TextureImage halves = twoColourImage(kCopper, kAmber, 8, 2);
    const TextureImage missing;
    const Picture p = renderPicture(*host, [&](const UiContext& ui) {
        // Contain: 4 x 2 into 100 x 40 is 80 x 40, centred.
        drawImageContain(ui.draw, green, Rect{600, 300, 700, 340});
        // Cover into a tall rectangle takes a one-pixel band at the focus.
        drawImageCover(ui.draw, halves, Rect{100, 450, 120, 490}, 0.0f, 0.5f);
        // From 8 x 2 into 20 x 40, cover scales by max(20 / 8, 40 / 2) = 20, so 20 screen columns
        // show one image column: focus 0 above picks Copper from the left, focus 1 here picks
        // Amber from the right.
        drawImageCover(ui.draw, halves, Rect{200, 450, 220, 490}, 1.0f, 0.5f);
        // Under a clip rectangle only the clipped part shows; shapes after it are not clipped.
        ui.draw->PushClipRect(ImVec2(300, 450), ImVec2(330, 470), true);
        // The 60 x 60 draw covers the whole 30 x 20 clip, so exactly 600 green pixels are
        // expected.
        drawImageCover(ui.draw, green, Rect{290, 440, 350, 500}, 0.5f, 0.5f);
        ui.draw->PopClipRect();
        // Drawn after PopClipRect and outside the earlier clip, so all 16 pixels must appear.
        ui.draw->AddRectFilled(ImVec2(340, 480), ImVec2(344, 484), Palette::Copper);
        // A zero-height clip shows nothing.
        ui.draw->PushClipRect(ImVec2(400, 450), ImVec2(460, 450), true);
        drawImageCover(ui.draw, green, Rect{400, 440, 460, 500}, 0.5f, 0.5f);
        ui.draw->PopClipRect();
        // A missing picture: Surface for cover, nothing for contain.
        drawImageCover(ui.draw, missing, Rect{500, 450, 520, 470}, 0.5f, 0.5f);
        drawImageContain(ui.draw, missing, Rect{600, 450, 620, 470});
    });
    // Contain scales by min(100 / 4, 40 / 2) = 20 to 80 x 40 and centres it: (100 - 80) / 2 = 10,
    // so x runs from 610 to 690.
    EXPECT_EQ(p.count(600, 300, 700, 340, kGreen), 80 * 40);
    EXPECT_EQ(p.count(610, 300, 690, 340, kGreen), 80 * 40);
    EXPECT_EQ(p.rgb(609, 320), kBase);
    EXPECT_EQ(p.rgb(690, 320), kBase);
    EXPECT_EQ(p.rgb(110, 470), kCopper);
    EXPECT_EQ(p.rgb(210, 470), kAmber);
    EXPECT_EQ(p.count(280, 430, 360, 510, kGreen), 30 * 20);
    EXPECT_EQ(p.count(300, 450, 330, 470, kGreen), 30 * 20);
    EXPECT_EQ(p.count(340, 480, 344, 484, kCopper), 16);
    EXPECT_EQ(p.count(390, 430, 470, 510, kGreen), 0);
    // Missing cover fills the whole 20 x 20 rectangle with Surface.
    EXPECT_EQ(p.count(500, 450, 520, 470, rgbOf(Palette::Surface)), 400);
    EXPECT_EQ(p.count(600, 450, 620, 470, kBase), 400);
}

}  // namespace
}  // namespace halcyon::test
