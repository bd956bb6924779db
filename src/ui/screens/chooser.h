// The destination chooser: the five destinations in a list, the chosen one
// explained in a panel, its folder, and "Install here".
#pragma once

#include <optional>
#include <string>

#include "launchers/launcher_kind.h"
#include "release/release.h"
#include "ui/app.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawChooser(App& app, const UiContext& ui, Rect content, double now);
void drawDestinationPanel(App& app, const UiContext& ui, Rect panel);
// What installing there does; empty without a release.
std::string destinationDescription(LauncherKind kind, const std::optional<Release>& release);

}  // namespace halcyon
