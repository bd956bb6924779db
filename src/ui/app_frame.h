// The App as the host's frame loop sees it: its questions answered by the App,
// its frames drawn by the window frame.
#pragma once

#include "host/frame_client.h"
#include "ui/app.h"
#include "ui/window_frame.h"

namespace halcyon {

class AppFrame final : public FrameClient {
public:
    explicit AppFrame(App& app) : app(app) {}
    bool needsFrames(double now) override { return app.needsFrames(now); }
    void onFolderChosen(const std::string& path) override { app.onFolderChosen(path); }
    void onFolderDialogFailed(const std::string& message) override { app.onFolderDialogFailed(message); }
    void drawFrame(ImVec2 windowMin, ImVec2 windowMax, float scale, double now) override {
        halcyon::drawFrame(app, Rect{windowMin.x, windowMin.y, windowMax.x, windowMax.y}, scale, now);
    }

private:
    App& app;
};

}  // namespace halcyon
