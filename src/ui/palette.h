// The window's colours, packed as Dear ImGui packs them (IM_COL32: red in the
// low byte, alpha in the high byte).
#pragma once

#include <imgui.h>

namespace halcyon {

// Every member is a compile-time ImU32, so colours can be used in constexpr code and compared
// directly with packed draw-list colours; the struct holds no state.
struct Palette {
    static constexpr ImU32 Base = IM_COL32(0x17, 0x16, 0x15, 255);
    static constexpr ImU32 Deep = IM_COL32(0x0E, 0x0D, 0x0C, 255);
    static constexpr ImU32 Surface = IM_COL32(0x26, 0x24, 0x23, 255);
    static constexpr ImU32 Raised = IM_COL32(0x3D, 0x39, 0x38, 255);
    static constexpr ImU32 Edge = IM_COL32(0x57, 0x50, 0x4D, 255);
    static constexpr ImU32 Stone = IM_COL32(0x5C, 0x52, 0x4B, 255);
    static constexpr ImU32 Mute = IM_COL32(0x8A, 0x81, 0x7D, 255);
    static constexpr ImU32 TextMuted = IM_COL32(0xB8, 0xAD, 0xA4, 255);
    static constexpr ImU32 Text = IM_COL32(0xF4, 0xED, 0xE7, 255);
    static constexpr ImU32 Paper = IM_COL32(0xFC, 0xF5, 0xF1, 255);
    static constexpr ImU32 PaperInk = IM_COL32(0x25, 0x21, 0x1E, 255);
    static constexpr ImU32 Copper = IM_COL32(0xB9, 0x7B, 0x4B, 255);
    static constexpr ImU32 Amber = IM_COL32(0xE7, 0xA6, 0x6B, 255);
    static constexpr ImU32 CopperDark = IM_COL32(0x75, 0x46, 0x2D, 255);
    static constexpr ImU32 CopperShadow = IM_COL32(0x4F, 0x2E, 0x1D, 255);
    static constexpr ImU32 Green = IM_COL32(0xA3, 0xB4, 0x7F, 255);
    static constexpr ImU32 Black = IM_COL32(0x00, 0x00, 0x00, 255);

    // Translucent shades used by the widgets.
    static constexpr ImU32 ButtonSheen = IM_COL32(255, 255, 255, 31);
    // Alpha 10 of 255 is about 4 percent of the white, a faint overlay.
    static constexpr ImU32 RowSheen = IM_COL32(255, 255, 255, 10);
    static constexpr ImU32 PaperShadow = IM_COL32(0, 0, 0, 115);
    // Same RGB bytes as CopperDark, at alpha 36, so it equals withAlpha(CopperDark, 36).
    static constexpr ImU32 RuledLine = IM_COL32(0x75, 0x46, 0x2D, 36);
    // Same RGB bytes as TextMuted, at alpha 110.
    static constexpr ImU32 DisabledTab = IM_COL32(0xB8, 0xAD, 0xA4, 110);
    // Same RGB bytes as Base, at alpha 224.
    static constexpr ImU32 TagFill = IM_COL32(0x17, 0x16, 0x15, 224);

    // Another alpha of a colour (overlays).
    static constexpr ImU32 withAlpha(ImU32 color, int alpha) {
        // Clears the alpha byte with the mask, then ORs in alpha shifted to the top byte; alpha is
        // expected in 0..255. Example: withAlpha(Base, 214) keeps 0x17, 0x16, 0x15 and sets alpha
        // 214.
        return (color & ~IM_COL32_A_MASK) | (ImU32(alpha) << IM_COL32_A_SHIFT);
    }
};

}  // namespace halcyon
