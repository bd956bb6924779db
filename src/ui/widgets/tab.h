// A header tab: a label with a copper underline when selected.
#pragma once

#include <string_view>

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

// True when pressed.
bool tab(const UiContext& ui, const char* id, Rect rect, std::string_view label, bool selected, bool enabled);
float tabWidth(const UiContext& ui, std::string_view label);

}  // namespace halcyon
