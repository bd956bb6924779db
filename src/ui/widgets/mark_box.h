// The square of a check box or a radio mark: copper when on, a recessed well
// when off. The caller draws the tick or the dot inside.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

// Returns the inner square (inset line(2)).
Rect drawMarkBox(const UiContext& ui, Rect box, bool on, bool hovered);

}  // namespace halcyon
