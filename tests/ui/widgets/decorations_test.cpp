// The widgets that only show: badges, cards, the progress bar and the
// launcher tiles, on the offscreen renderer.
#include <gtest/gtest.h>

#include "support/window/offscreen_picture.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/card.h"
#include "ui/widgets/launcher_tile.h"
#include "ui/widgets/progress_bar.h"

namespace halcyon::test {
namespace {

using Decorations = OffscreenSuite;

const std::uint32_t kPaper = rgbOf(Palette::Paper);

void paper(const UiContext& ui) { fillRect(ui.draw, Rect{0, 0, 1000, 640}, Palette::Paper); }

TEST_F(Decorations, BadgeOutlineSolidOrDashedInItsAccentAroundIconAndText) {
    ImVec2 size;
    const Picture p = renderPicture(*host, [&](const UiContext& ui) {
        paper(ui);
        size = badgeSize(ui, "Found");
        badge(ui, ImVec2(100, 100), "Found", BadgeKind::Success, PixelIcon::Check, 0);
        badge(ui, ImVec2(100, 200), "Found", BadgeKind::Dashed, PixelIcon::Frame, Palette::Base);
    });
    EXPECT_EQ(size.y, 28);
    const int w = int(size.x);
    const std::uint32_t green = rgbOf(Palette::Green), muted = rgbOf(Palette::TextMuted);
    // Solid: every pixel of the line(2) outline; no fill inside.
    for (int x = 100; x < 100 + w; ++x) ASSERT_EQ(p.rgb(x, 101), green) << x;
    for (int y = 100; y < 128; ++y) ASSERT_EQ(p.rgb(100 + w - 2, y), green) << y;
    EXPECT_EQ(p.rgb(100 + w, 110), kPaper);
    EXPECT_EQ(p.rgb(103, 114), kPaper);
    // The icon at x0 + line(2) + px(8), centred: the Check's rows start at 108.
    EXPECT_EQ(p.rgb(110, 113), green);  // row 5, column 0 of the Check
    EXPECT_EQ(p.rgb(110, 112), kPaper);
    // Dashed: px(6) dashes every 12 pixels along the top, filled inside.
    for (int x = 100; x < 100 + w - 2; ++x) ASSERT_EQ(p.rgb(x, 200), (x - 100) % 12 < 6 ? muted : rgbOf(Palette::Base)) << x;
    EXPECT_EQ(p.rgb(103, 214), rgbOf(Palette::Base));
}

TEST_F(Decorations, CardHasShadowOutlineAndHighlight) {
    const Picture p = renderPicture(*host, [](const UiContext& ui) {
        paper(ui);
        card(ui, Rect{100, 100, 300, 200});
    });
    EXPECT_EQ(p.rgb(101, 150), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(150, 102), rgbOf(Palette::Edge));
    EXPECT_EQ(p.rgb(150, 103), rgbOf(Palette::Edge));
    EXPECT_EQ(p.rgb(101, 102), rgbOf(Palette::Base));  // the highlight stays inside the outline
    EXPECT_EQ(p.rgb(150, 104), rgbOf(Palette::Surface));
    EXPECT_EQ(p.rgb(305, 150), rgbOf(Palette::Deep));
    EXPECT_EQ(p.rgb(306, 150), kPaper);
    EXPECT_EQ(p.rgb(105, 203), rgbOf(Palette::Paper));
    EXPECT_EQ(p.rgb(106, 203), rgbOf(Palette::Deep));
}

TEST_F(Decorations, ProgressBarClampsItsFractionAndDrawsSegmentsOnlyInsideTheFill) {
    // Inner well from 102 to 398 (296 wide) and 102 to 122.
    const Picture p = renderPicture(*host, [](const UiContext& ui) {
        paper(ui);
        progressBar(ui, Rect{100, 100, 400, 124}, -0.5f);
        progressBar(ui, Rect{100, 200, 400, 224}, 7.0f);
        // Fill end 102 + 296 x 0.1 = 131.6, rounded 132: a segment at 122 fits (124 < 132).
        progressBar(ui, Rect{100, 300, 400, 324}, 0.1f);
        // Fill end 102 + 20.72 = 123: the segment at 122 would reach 124, so none.
        progressBar(ui, Rect{100, 400, 400, 424}, 0.07f);
    });
    const std::uint32_t copper = rgbOf(Palette::Copper), dark = rgbOf(Palette::CopperDark);
    EXPECT_EQ(p.count(100, 100, 400, 124, copper), 0);
    EXPECT_EQ(p.rgb(150, 103), rgbOf(Palette::Black));
    EXPECT_EQ(p.rgb(150, 110), rgbOf(Palette::Deep));
    EXPECT_EQ(p.rgb(397, 210), copper);
    EXPECT_EQ(p.rgb(398, 210), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(102, 202), rgbOf(Palette::Amber));
    EXPECT_EQ(p.rgb(131, 310), copper);
    EXPECT_EQ(p.rgb(132, 310), rgbOf(Palette::Deep));
    EXPECT_EQ(p.rgb(122, 310), dark);
    EXPECT_EQ(p.rgb(123, 310), dark);
    EXPECT_EQ(p.rgb(124, 310), copper);
    EXPECT_EQ(p.rgb(122, 410), copper);
    EXPECT_EQ(p.rgb(123, 410), rgbOf(Palette::Deep));
}

TEST_F(Decorations, LauncherTileWithoutPicturesShowsTheFolderIconOrAMark) {
    const UiAssets none;  // nothing loaded
    const Picture p = renderPicture(*host, [&](const UiContext& ui) {
        paper(ui);
        launcherTile(ui, none, LauncherKind::OtherFolder, Rect{100, 100, 136, 136});
        launcherTile(ui, none, LauncherKind::PrismLauncher, Rect{200, 100, 236, 136});
        launcherTile(ui, host->uiAssets(), LauncherKind::PrismLauncher, Rect{300, 100, 364, 164});
    });
    // Frame: Base, then Surface inside with an Edge band on top and a Deep band at the bottom.
    EXPECT_EQ(p.rgb(100, 118), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(118, 102), rgbOf(Palette::Edge));
    EXPECT_EQ(p.rgb(118, 133), rgbOf(Palette::Deep));
    // Picture area 105 to 131 (26 wide): the Folder icon at pixel 2, centred at 106.
    const char* const* rows = pixelIconRows(PixelIcon::Folder);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const char cell = rows[y / 2][x / 2];
            const std::uint32_t want = cell == '#' ? rgbOf(Palette::Amber) : cell == '+' ? rgbOf(Palette::Copper) : rgbOf(Palette::Surface);
            ASSERT_EQ(p.rgb(106 + x, 106 + y), want) << x << "," << y;
        }
    // The two-letter mark in Amber, never the folder's Copper.
    EXPECT_GT(p.count(202, 104, 234, 132, rgbOf(Palette::Amber)), 10);
    EXPECT_EQ(p.count(202, 104, 234, 132, rgbOf(Palette::Copper)), 0);
    // With the host's pictures the emblem shows in the area, no mark.
    EXPECT_GT(54 * 54 - p.count(305, 105, 359, 159, rgbOf(Palette::Surface)), 500);
}

}  // namespace
}  // namespace halcyon::test
