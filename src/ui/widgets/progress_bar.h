// A recessed well filled with copper from the left.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

// fraction is clamped to 0..1.
void progressBar(const UiContext& ui, Rect rect, float fraction);

}  // namespace halcyon
