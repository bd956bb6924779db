/*
 * Draws a destination tile: a bevelled frame, then, in the area inset px(3), the first fitting
 * icon image for the kind. Without an image it draws a pixel folder for OtherFolder, and a
 * two-letter mark for any other kind. pickIcon scans the kind's images in order, so the first one
 * at least as wide as the area wins even if a later one fits more closely. Entries without a
 * texture are skipped.
 */
#include "ui/widgets/launcher_tile.h"

#include <algorithm>
#include <cmath>

#include "ui/borders.h"
#include "ui/image_drawing.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"

namespace halcyon {
namespace {

// The smallest icon that needs no enlarging, else the widest there is.
const TextureImage* pickIcon(const UiAssets& images, LauncherKind kind, float areaWidth) {
    // A kind outside the icon table yields no image, so the tile falls back to the folder or the
    // mark.
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= kLauncherKindCount) return nullptr;
    const TextureImage* widest = nullptr;
    for (const TextureImage* image : images.icons[k]) {
        if (!image || !image->texture) continue;
        // Only the width is compared; the image's height plays no part in the choice.
        if (float(image->width) >= areaWidth) return image;
        if (!widest || image->width > widest->width) widest = image;
    }
    return widest;
}

std::string_view twoLetterMark(LauncherKind kind) {
    switch (kind) {
        case LauncherKind::MinecraftLauncher: return "MC";
        case LauncherKind::CurseForge: return "CF";
        case LauncherKind::ModrinthApp: return "MR";
        case LauncherKind::PrismLauncher: return "PL";
        case LauncherKind::OtherFolder: break;
    }
    // Unmatched values get an empty mark, which draws nothing. OtherFolder never reaches the mark,
    // since launcherTile draws its folder first.
    return {};
}

}  // namespace

void launcherTile(const UiContext& ui, const UiAssets& images, LauncherKind kind, Rect r) {
    fillRect(ui.draw, r, Palette::Base);
    const Rect in = inset(r, ui.line(2));
    fillRect(ui.draw, in, Palette::Surface);
    // A line(2) Edge strip on top and a Deep strip at the bottom give the frame its bevel.
    fillRect(ui.draw, Rect{in.x0, in.y0, in.x1, in.y0 + ui.line(2)}, Palette::Edge);
    fillRect(ui.draw, Rect{in.x0, in.y1 - ui.line(2), in.x1, in.y1}, Palette::Deep);

    const Rect area = inset(in, ui.px(3));
    if (const TextureImage* image = pickIcon(images, kind, area.width())) {
        drawImageContain(ui.draw, *image, area);
        return;
    }
    if (kind == LauncherKind::OtherFolder) {
        // This is the largest whole pixel size at which the icon grid fits the area's width, and
        // at least 1: 50 across 16 cells gives 3.
        const float pixel = std::max(std::floor(area.width() / kPixelIconCells), 1.0f);
        const float side = kPixelIconCells * pixel;
        drawPixelIcon(ui.draw, PixelIcon::Folder,
                      ImVec2(centred((area.x0 + area.x1) * 0.5f, side), centred((area.y0 + area.y1) * 0.5f, side)), pixel,
                      Palette::Amber, Palette::Copper);
        return;
    }
    const TextStyle style = ui.style(NotoExtraBold, 13, 0.04f, Palette::Amber);
    const std::string_view mark = twoLetterMark(kind);
    // The mark is centred across the inner rect, not the icon area, and vertically in its full
    // height.
    drawTextInBand(ui.draw, style, ImVec2(centred((in.x0 + in.x1) * 0.5f, measureText(style, mark)), in.y0), in.height(),
                   mark);
}

}  // namespace halcyon
