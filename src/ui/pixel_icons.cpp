/*
 * Draws small pixel-art icons and the product mark as filled rectangles in a Dear ImGui draw list.
 * Each picture is a table of text rows in which a character names a cell's colour. pixelIconRows
 * picks a table by the enum's integer value. drawPixelIcon and drawLogo both pass rows to
 * drawCells together with a function that maps a character to a packed colour. drawCells merges
 * horizontal runs of the same character, so each run costs one rectangle rather than one per cell,
 * and it snaps the origin to whole pixels.
 */
#include "ui/pixel_icons.h"

#include <cmath>

#include "host/product_mark.h"

namespace halcyon {
namespace {

// Tables must stay in the same order as PixelIcon's enumerators, because pixelIconRows indexes
// this array by the enum's integer value. Each icon has kPixelIconCells rows, and each row has
// that many characters.
constexpr const char* kIcons[][kPixelIconCells] = {
    {  // Download
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "..##.##.##..",
        "...######...",
        "....####....",
        ".....##.....",
        "............",
        "#..........#",
        "#..........#",
        "############",
    },
    {  // Check
        "............",
        "............",
        "..........##",
        ".........###",
        "........###.",
        "##.....###..",
        "###...###...",
        ".###.###....",
        "..#####.....",
        "...###......",
        "....#.......",
        "............",
    },
    {  // Hourglass
        "############",
        ".#........#.",
        ".#........#.",
        "..#++++++#..",
        "...#++++#...",
        "....#++#....",
        "....#..#....",
        "...#..+.#...",
        "..#..++..#..",
        ".#.++++++.#.",
        ".#++++++++#.",
        "############",
    },
    {  // Frame
        "##..####..##",
        "##..####..##",
        "............",
        "............",
        "##........##",
        "##........##",
        "##........##",
        "##........##",
        "............",
        "............",
        "##..####..##",
        "##..####..##",
    },
    {  // Blocked
        "...######...",
        "..#......#..",
        ".#......###.",
        "#......###.#",
        "#.....###..#",
        "#....###...#",
        "#...###....#",
        "#..###.....#",
        "#.###......#",
        ".###......#.",
        "..#......#..",
        "...######...",
    },
    {  // Copy
        "....########",
        "....#......#",
        "....#......#",
        "########...#",
        "#......#...#",
        "#......#...#",
        "#......#...#",
        "#......#####",
        "#......#....",
        "#......#....",
        "#......#....",
        "########....",
    },
    {  // Document
        ".#######....",
        ".#.....##...",
        ".#.....#.#..",
        ".#.....####.",
        ".#........#.",
        ".#.++++++.#.",
        ".#........#.",
        ".#.++++++.#.",
        ".#........#.",
        ".#.++++...#.",
        ".#........#.",
        ".##########.",
    },
    {  // Notebook
        ".#########..",
        ".##......##.",
        ".##.+++...#.",
        ".##.+.+..##.",
        ".##.+....##.",
        ".##.++++.##.",
        ".##......#..",
        ".##......#..",
        ".##......#..",
        ".#########..",
        ".#++++++++#.",
        "..#########.",
    },
    {  // ArrowLeft
        "............",
        ".....#......",
        "....##......",
        "...###......",
        "..####......",
        ".###########",
        ".###########",
        "..####......",
        "...###......",
        "....##......",
        ".....#......",
        "............",
    },
    {  // Signpost
        ".....##.....",
        ".#########..",
        ".##########.",
        ".#########..",
        ".....##.....",
        "..#########.",
        ".##########.",
        "..#########.",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "...++++++...",
    },
    {  // Folder
        "............",
        ".####.......",
        "#....#......",
        "#.....#####.",
        "#..........#",
        "#++++++++++#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "############",
        "............",
    },
};

// Reads productMarkColor's value as red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
// then repacks it with IM_COL32 at full alpha. The result is never 0, so every logo cell is drawn.
ImU32 markColor(char letter) {
    const std::uint32_t rgb = productMarkColor(letter);
    return IM_COL32(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
}

// Fills each horizontal run of equal cells with one rectangle; color(cell) == 0 leaves it empty.
template <typename Color>
void drawCells(ImDrawList* draw, const char* const* rows, int cells, ImVec2 pos, float pixel, Color color) {
    // Rounding the origin once keeps all cell edges on whole pixels whenever pixel is whole, as px
    // and line return.
    const float ox = std::round(pos.x), oy = std::round(pos.y);
    for (int r = 0; r < cells; ++r) {
        const char* row = rows[r];
        // c0 starts a run and c1 moves past each following cell with the same character. Example:
        // "..##.##.##.." splits into seven runs, and only the three '#' runs produce rectangles.
        for (int c0 = 0; c0 < cells;) {
            int c1 = c0 + 1;
            while (c1 < cells && row[c1] == row[c0]) ++c1;
            // A result of 0 is fully transparent, so the run is skipped instead of drawn.
            if (const ImU32 fill = color(row[c0]))
                draw->AddRectFilled(ImVec2(ox + c0 * pixel, oy + r * pixel), ImVec2(ox + c1 * pixel, oy + (r + 1) * pixel), fill);
            // Jumping to the run's end visits each cell exactly once per row.
            c0 = c1;
        }
    }
}

}  // namespace

// The array has no bounds check, so icon must be one of the declared enumerators.
const char* const* pixelIconRows(PixelIcon icon) { return kIcons[static_cast<int>(icon)]; }

void drawPixelIcon(ImDrawList* draw, PixelIcon icon, ImVec2 pos, float pixel, ImU32 mainColor, ImU32 secondColor) {
    drawCells(draw, pixelIconRows(icon), kPixelIconCells, pos, pixel, [&](char cell) -> ImU32 {
        // Any character other than '#' or '+', such as '.', maps to 0 and stays empty.
        return cell == '#' ? mainColor : cell == '+' ? secondColor : 0;
    });
}

void drawLogo(ImDrawList* draw, ImVec2 pos, float pixel) {
    // Passes markColor as a plain function, with rows from productMarkRows and kProductMarkCells
    // cells per side.
    drawCells(draw, productMarkRows, kProductMarkCells, pos, pixel, markColor);
}

}  // namespace halcyon
