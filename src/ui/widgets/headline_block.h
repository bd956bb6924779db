// A display headline with its hard shadow over a paragraph of body text: the
// text block of the install tab and of the result screens.
#pragma once

#include <string_view>
#include <vector>

#include "ui/ui_context.h"

namespace halcyon {

struct HeadlineBlock {
    TextStyle headline;
    TextStyle body;
    std::vector<std::string_view> headlineLines;  // views into the texts given
    std::vector<std::string_view> bodyLines;
    float headlineLineHeight = 0;
    float bodyLineHeight = 0;

    // The headline's lines, px(14), the body's lines.
    float height(const UiContext& ui) const;
};

// The texts must outlive the block.
HeadlineBlock headlineBlock(const UiContext& ui, std::string_view headline, float headlineWidth, std::string_view body,
                            float bodyWidth);
// Draws the block with its left edge at x from y; returns the y below it.
float drawHeadlineBlock(const UiContext& ui, const HeadlineBlock& block, float x, float y);

}  // namespace halcyon
