// What the host loads at start and lends the interface for the whole run:
// the five fonts, the two artwork pictures and the launcher icons.
#pragma once

#include "host/lazy_picture.h"
#include "host/texture_image.h"
#include "launchers/launcher_kind.h"

struct ImFont;

namespace halcyon {

// The font table's slots, in table order.
enum FontFace : int { PixelRegular, PixelMedium, NotoRegular, NotoBold, NotoExtraBold };
inline constexpr int kFontCount = 5;

struct FontSlot {
    ImFont* font = nullptr;  // loaded without a fixed size
    float sizeFactor = 1.0f; // ImGui pixel size = sizeFactor x style size
};

inline constexpr int kIconSizeCount = 3;  // 32, 64 and 128 pixels wide

struct UiAssets {
    const FontSlot* fonts = nullptr;  // kFontCount slots
    // Made into textures when a screen first draws them.
    const LazyPicture* artwork1 = nullptr;
    const LazyPicture* artwork2 = nullptr;
    // LauncherKind order; within a kind 32, 64, 128. OtherFolder has none.
    const TextureImage* icons[kLauncherKindCount][kIconSizeCount] = {};
};

}  // namespace halcyon
