/*
 * Applies --screen and --destination to the App before the first frame. "choose" clears the
 * destination before --destination is read, so both together leave the given destination chosen on
 * the Choose screen. "installing" starts a run and falls back to the Minecraft Launcher when none
 * is chosen.
 */
#include "app/apply_command_line.h"

namespace halcyon {

void applyCommandLine(App& app, const CommandLine& commandLine, double t) {
    const std::string& screen = commandLine.screen;
    if (screen == "choose") {
        app.chosenDestination.reset();
        app.screen = Screen::Choose;
    }
    if (const std::optional<LauncherKind> kind = parseDestination(commandLine.destination)) {
        app.chosenDestination = *kind;
    }
    if (screen == "notes") {
        app.screen = Screen::Tabs;
        app.tab = Tab::Notes;
    }
    if (screen == "options") {
        app.screen = Screen::Tabs;
        app.tab = Tab::Options;
    }
    if (screen == "installing") {
        if (!app.chosenDestination) app.chosenDestination = LauncherKind::MinecraftLauncher;
        // As if the run had been going for a while.
        app.startInstall(t - 2.2);
    }
    if (screen == "done") app.showSampleDone();
    if (screen == "failed") app.showSampleFailed();
}

}  // namespace halcyon
