// What the host's frame loop asks of the application it runs.
#pragma once

#include <string>

#include <imgui.h>

namespace halcyon {

class FrameClient {
public:
    virtual ~FrameClient() = default;
    // True while something on screen moves by itself, so the loop must not sleep.
    virtual bool needsFrames(double now) = 0;
    virtual void onFolderChosen(const std::string& path) = 0;
    virtual void onFolderDialogFailed(const std::string& message) = 0;
    // Draws one frame inside the full-window ImGui window.
    virtual void drawFrame(ImVec2 windowMin, ImVec2 windowMax, float scale, double now) = 0;
};

}  // namespace halcyon
