#include "ui/window_frame.h"

namespace halcyon {

// Until the screens exist the frame only keeps the state moving.
void drawFrame(App& app, const Rect&, float, double now) {
    app.now = now;
    app.pollReleaseCheck();
    std::erase_if(app.retiredRuns, [](const std::unique_ptr<InstallRun>& run) { return run->snapshot().finished; });
    if (app.screen == Screen::Installing && app.run) {
        app.run->advance(now);
        InstallProgress progress = app.run->snapshot();
        if (progress.finished) {
            const bool failed = progress.failed;
            app.lastProgress = std::move(progress);
            app.run.reset();
            app.screen = failed ? Screen::Failed : Screen::Done;
        }
    }
}

}  // namespace halcyon
