// The release notes tab: the notes on ruled paper, and a card with what the
// release needs and its file, with a button that copies the checksum.
#pragma once

#include <string_view>

#include "ui/app.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawNotesTab(App& app, const UiContext& ui, Rect content, double now);

// One "key  value" row of the card at (x, y); moves y down by px(28).
void drawFactRow(const UiContext& ui, float x, float& y, float width, std::string_view key, std::string_view value);

}  // namespace halcyon
