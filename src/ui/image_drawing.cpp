/*
 * Draws textures scaled into rectangles through draw-list callbacks. drawImageCover fills the
 * rectangle and crops the source around a focus point. drawImageContain fits the whole image
 * inside, centred and rounded to whole pixels. addImage packs the source and destination
 * rectangles into a TextureDraw record that the draw list copies.
 */
#include "ui/image_drawing.h"

#include <algorithm>
#include <cmath>

#include "ui/palette.h"

namespace halcyon {
namespace {

void addImage(ImDrawList* draw, const TextureImage& image, float sx, float sy, float sw, float sh, Rect dst) {
    const TextureDraw record = {image.texture, sx, sy, sw, sh, dst.x0, dst.y0, dst.x1, dst.y1};
    // Copied into the draw list; the shapes after it set their own clip rectangle.
    draw->AddCallback(drawTextureCallback, const_cast<TextureDraw*>(&record), sizeof record);
}

}  // namespace

void drawImageCover(ImDrawList* draw, const TextureImage& image, Rect r, float focusX, float focusY) {
    const float width = r.x1 - r.x0, height = r.y1 - r.y0;
    if (!image.texture || width <= 0 || height <= 0) {
        draw->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), Palette::Surface);
        return;
    }
    const float aspect = width / height;
    const float iw = float(image.width), ih = float(image.height);
    // A target wider than the image keeps the full width and crops rows. For a 200×100 target on a
    // 400×400 image, the aspect is 2 and sh is 200; focusY 0.5 gives top 100, which shows rows
    // 100–300.
    if (aspect > iw / ih) {
        const float sh = std::min(iw / aspect, ih);
        // Clamping keeps the crop inside the image for focus values near 0 or 1.
        const float top = std::clamp(ih * focusY - sh * 0.5f, 0.0f, ih - sh);
        addImage(draw, image, 0, top, iw, sh, r);
    } else {
        const float sw = std::min(ih * aspect, iw);
        const float left = std::clamp(iw * focusX - sw * 0.5f, 0.0f, iw - sw);
        addImage(draw, image, left, 0, sw, ih, r);
    }
}

void drawImageCover(ImDrawList* draw, const LazyPicture* picture, Rect r, float focusX, float focusY) {
    static const TextureImage missing;
    drawImageCover(draw, picture ? picture->image() : missing, r, focusX, focusY);
}

void drawImageContain(ImDrawList* draw, const TextureImage& image, Rect r) {
    const float width = r.x1 - r.x0, height = r.y1 - r.y0;
    // An empty rectangle or a missing texture draws nothing, where drawImageCover would fill with
    // Surface.
    if (!image.texture || width <= 0 || height <= 0) return;
    // The smaller scale fits both sides. For a 100×50 rectangle and a 200×200 image, k is 0.25, so
    // a 50×50 image is drawn at x0 + 25.
    const float k = std::min(height / float(image.height), width / float(image.width));
    const float dw = std::round(k * float(image.width)), dh = std::round(k * float(image.height));
    const float x = std::round(r.x0 + (width - dw) * 0.5f), y = std::round(r.y0 + (height - dh) * 0.5f);
    addImage(draw, image, 0, 0, float(image.width), float(image.height), Rect{x, y, x + dw, y + dh});
}

}  // namespace halcyon
