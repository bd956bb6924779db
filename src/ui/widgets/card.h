// A raised dark panel with a hard shadow.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void card(const UiContext& ui, Rect rect);

}  // namespace halcyon
