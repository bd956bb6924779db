// Measuring, wrapping, shortening and drawing text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "ui/text_style.h"

namespace halcyon {

float measureText(const TextStyle& style, std::string_view text);
void drawText(ImDrawList* draw, const TextStyle& style, ImVec2 pos, std::string_view text);
// Left edge at pos.x, centred vertically in the band [pos.y, pos.y + height).
void drawTextInBand(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float height, std::string_view text);
// As drawTextInBand, over a copy in shadowColor shifted right and down by offset.
void drawTextShadowed(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float height, std::string_view text,
                      ImU32 shadowColor, float offset);

// Greedy word wrap: one view into text per line. Breaks at "\n" and at single
// spaces; a word is never broken, however wide.
std::vector<std::string_view> wrapLines(const TextStyle& style, std::string_view text, float maxWidth);
// Draws the wrapped lines in bands of lineHeight; returns the height drawn.
float drawParagraph(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float width, float lineHeight,
                    std::string_view text);
// The text itself when it fits; else its head and tail around "…", never
// cutting a UTF-8 sequence; "…" alone when nothing else fits.
std::string fitMiddle(const TextStyle& style, std::string_view text, float maxWidth);

}  // namespace halcyon
