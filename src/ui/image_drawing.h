// Pictures in the draw list, in order with the shapes around them.
#pragma once

#include <imgui.h>

#include "host/lazy_picture.h"
#include "host/texture_image.h"
#include "ui/rect.h"

namespace halcyon {

// Fills rect, cropping the picture around (focusX, focusY) in [0, 1]; a
// missing picture or an empty rect shows as Surface.
void drawImageCover(ImDrawList* draw, const TextureImage& image, Rect rect, float focusX, float focusY);
// The same for a picture made on first use; a null one shows as Surface.
void drawImageCover(ImDrawList* draw, const LazyPicture* picture, Rect rect, float focusX, float focusY);
// The whole picture, as large as fits, centred in rect; nothing when missing.
void drawImageContain(ImDrawList* draw, const TextureImage& image, Rect rect);

}  // namespace halcyon
