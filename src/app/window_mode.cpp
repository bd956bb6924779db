#include "app/window_mode.h"

#include "host/host.h"
#include "host/program_services.h"

namespace halcyon {
namespace {

// Until the screens exist the window shows only its background.
class EmptyFrame final : public FrameClient {
public:
    bool needsFrames(double) override { return false; }
    void onFolderChosen(const std::string&) override {}
    void onFolderDialogFailed(const std::string&) override {}
    void drawFrame(ImVec2, ImVec2, float, double) override {}
};

}  // namespace

int runWindowMode(const CommandLine& commandLine, bool screenshotMode) {
    const HostConfig config{commandLine.width, commandLine.height, screenshotMode, commandLine.scale};
    std::string error;
    std::unique_ptr<Host> host = Host::create(config, error);
    if (!host) {
        logLine("Cannot start: " + error);
        // Nobody is there to close a box in screenshot mode.
        if (!screenshotMode)
            showErrorBox("HALCYON Installer", "The installer could not start.\n\n" + error);
        return 1;
    }
    EmptyFrame frame;
    if (screenshotMode) {
        // Every frame at one moment, so the picture is the same on every run.
        const double t = host->now();
        for (int i = 0; i < 3; ++i) host->renderFrame(frame, t, {});
        return host->renderFrame(frame, t, commandLine.screenshot) ? 0 : 1;
    }
    host->watchLiveResize(frame);
    host->runFrameLoop(frame);
    return 0;
}

}  // namespace halcyon
