#include "app/window_mode.h"

#include "app/app_config.h"
#include "app/apply_command_line.h"
#include "host/host.h"
#include "host/program_services.h"
#include "host/scripted_keys.h"
#include "host/user_folders.h"
#include "ui/app.h"
#include "ui/app_frame.h"

namespace halcyon {
namespace {

// One pass at one frozen moment: three frames, each scripted key pressed in
// one frame and released in the next, then the frame that is saved. Nobody
// sees the frames before the last, so only the last is drawn into pixels.
int takeScreenshot(Host& host, App& app, const CommandLine& commandLine) {
    AppFrame frame(app);
    // One clock reading for both: a second one would let the installing
    // preview move on by however long the set-up took.
    const double t = host.now();
    applyCommandLine(app, commandLine, t);
    for (int i = 0; i < 3; ++i) host.advanceFrame(frame, t);
    for (const ScriptedKey& key : commandLine.keys) {
        feedScriptedKey(key.key, key.shift, true);
        host.advanceFrame(frame, t);
        feedScriptedKey(key.key, key.shift, false);
        host.advanceFrame(frame, t);
    }
    if (!host.renderFrame(frame, t, commandLine.screenshot)) return 1;
    const std::string showing = app.screenName();
    if (!commandLine.expect.empty() && commandLine.expect != showing) {
        logLine("Expected the " + commandLine.expect + " screen, but " + showing + " is showing");
        return 3;
    }
    return 0;
}

}  // namespace

int runWindowMode(const CommandLine& commandLine, bool screenshotMode) {
    const HostConfig config{commandLine.width, commandLine.height, screenshotMode, commandLine.scale};
    std::string error;
    std::unique_ptr<Host> host = Host::create(config, error);
    if (!host) {
        logLine("Cannot start: " + error);
        // Nobody is there to close a box in screenshot mode.
        if (!screenshotMode) showErrorBox("HALCYON Installer", "The installer could not start.\n\n" + error);
        return 1;
    }
    int result = 0;
    {
        // The App goes first: its runs and release check stop while the host still exists.
        App app(*host, host->uiAssets(), makeAppConfig(commandLine, screenshotMode, userDownloadsFolder()));
        if (screenshotMode) {
            result = takeScreenshot(*host, app, commandLine);
        } else {
            AppFrame frame(app);
            host->watchLiveResize(frame);
            applyCommandLine(app, commandLine, host->now());
            host->runFrameLoop(frame);
        }
    }
    return result;
}

}  // namespace halcyon
