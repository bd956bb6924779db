// The first tab: artwork with the product's promise, and the install bar with
// the release, the Install button and what launchers were found.
#pragma once

#include <string>

#include "launchers/launcher_folders.h"
#include "ui/app.h"
#include "ui/rect.h"
#include "ui/text_style.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawInstallTab(App& app, const UiContext& ui, Rect content);

// "Found: Minecraft Launcher, Prism Launcher", or a count when that is wider
// than maxWidth, or the sentence for none; shortened to maxWidth.
std::string launcherSummary(const TextStyle& style, const LauncherFolders& folders, float maxWidth);

}  // namespace halcyon
