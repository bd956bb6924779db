/*
 * Adapts the App to the host's FrameClient interface: each call forwards to the App, and drawing
 * turns the window corners into a Rect for the window frame.
 */
#include "ui/app_frame.h"

#include "ui/window_frame.h"

namespace halcyon {

bool AppFrame::needsFrames(double now) { return app.needsFrames(now); }

void AppFrame::onFolderChosen(const std::string& path) { app.onFolderChosen(path); }

void AppFrame::onFolderDialogFailed(const std::string& message) { app.onFolderDialogFailed(message); }

void AppFrame::drawFrame(ImVec2 windowMin, ImVec2 windowMax, float scale, double now) {
    halcyon::drawFrame(app, Rect{windowMin.x, windowMin.y, windowMax.x, windowMax.y}, scale, now);
}

}  // namespace halcyon
