// The screen of a running install: where it goes, the progress, every step
// of the plan and Cancel.
#pragma once

#include <string>

#include "ui/app.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawInstalling(App& app, const UiContext& ui, Rect content);

// "%d%%" of fraction, rounded half up and held within 0..100.
std::string percentLabel(float fraction);

}  // namespace halcyon
