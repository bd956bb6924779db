// The done and failed screens: what happened, what to do next in the chosen
// launcher, and the way on (close, try again, show the file, back).
#pragma once

#include <optional>
#include <string>

#include "install/install_types.h"
#include "release/release.h"
#include "ui/app.h"
#include "ui/rect.h"
#include "ui/ui_context.h"

namespace halcyon {

void drawResult(App& app, const UiContext& ui, Rect content, bool success);

// What to do in the launcher after an install into destination.
std::string launcherGuidance(const InstallDestination& destination, const Release& release);
// How the player brings a written modpack into CurseForge or the Modrinth App.
std::string packageGuidance(const InstallDestination& destination, const Release& release,
                            const InstallProgress& progress);

// The texts of one outcome, as the screen shows them.
struct ResultTexts {
    std::string headline;
    std::string body;
    std::string versionLine;
    std::string previewBadge;  // empty outside the preview
    std::string primary;
    std::string secondary;
    bool showsFile = false;  // the secondary button opens the package's folder

    bool operator==(const ResultTexts&) const = default;
};
ResultTexts resultTexts(const App& app, bool success);

}  // namespace halcyon
