// The light ruled sheet of the release notes, with its ribbon.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

// lineSpacing: the distance between ruled lines, in pixels.
void notesPaper(const UiContext& ui, Rect rect, float lineSpacing);

}  // namespace halcyon
