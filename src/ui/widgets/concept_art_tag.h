// Marks artwork as concept art, over its top-right corner.
#pragma once

#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void conceptArtTag(const UiContext& ui, Rect artRect);

}  // namespace halcyon
