// A selectable row with a radio mark; the caller draws the row's content.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

// True when pressed.
bool choiceRow(const UiContext& ui, const char* id, Rect rect, bool selected);
// Where the row's text column starts, right of the radio mark.
float choiceTextX(const UiContext& ui, float x0);

}  // namespace halcyon
