// The square picture of a destination: its icon, or a mark when there is none.
#pragma once

#include "host/ui_assets.h"
#include "launchers/launcher_kind.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void launcherTile(const UiContext& ui, const UiAssets& images, LauncherKind kind, Rect rect);

}  // namespace halcyon
