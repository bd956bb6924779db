// The Options tab: the folder each launcher is looked for in, with Change and
// Use default; and the notice shown when the folder picker didn't open.
#pragma once

#include "ui/app.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawFoldersTab(App& app, const UiContext& ui, Rect content);

// A bar over the bottom of content for a while after the folder dialog failed.
void drawFolderDialogNotice(const App& app, const UiContext& ui, Rect content);

}  // namespace halcyon
