// The eleven 12 x 12 pixel icons and the 16 x 16 product mark.
#pragma once

#include <imgui.h>

namespace halcyon {

enum class PixelIcon {
    Download,   // Install and "Install here"
    Check,      // ticked box, found states, completed steps, "Copied"
    Hourglass,  // the active install step
    Frame,      // pending steps, preview badges, a folder not found
    Blocked,    // "Not found" badge
    Copy,       // "Copy checksum"
    Document,   // "Show the file"
    Notebook,   // release notes tag
    ArrowLeft,  // "Back" and "Back to start"
    Signpost,   // nothing chosen or found, folder-dialog notice
    Folder,     // "Another folder" tile without image
};

inline constexpr int kPixelIconCells = 12;

// Rows top first: "#" main colour, "+" second colour, "." empty.
const char* const* pixelIconRows(PixelIcon icon);

// One rectangle per run of equal cells; pixel is the size of one cell.
void drawPixelIcon(ImDrawList* draw, PixelIcon icon, ImVec2 pos, float pixel, ImU32 mainColor, ImU32 secondColor);
// The product mark, every cell drawn; pixel is the size of one cell.
void drawLogo(ImDrawList* draw, ImVec2 pos, float pixel);

}  // namespace halcyon
