// What the host's frame loop asks, answered by the App and the window frame.
#pragma once

#include "host/frame_client.h"
#include "ui/app.h"

namespace halcyon {

class AppFrame final : public FrameClient {
public:
    explicit AppFrame(App& app) : app(app) {}
    bool needsFrames(double now) override;
    void onFolderChosen(const std::string& path) override;
    void onFolderDialogFailed(const std::string& message) override;
    void drawFrame(ImVec2 windowMin, ImVec2 windowMax, float scale, double now) override;

private:
    App& app;
};

}  // namespace halcyon
