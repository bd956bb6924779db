/*
 * Builds and draws the screens that follow an install, for both success and failure. resultTexts
 * turns app.lastDestination, app.lastProgress, app.config.previewOnly and app.release into a
 * ResultTexts value, with launcherGuidance and packageGuidance supplying the body for each
 * launcher kind. drawResult paints the backdrop, stacks the texts vertically centred in a left
 * column and maps the two buttons to actions. The primary button quits on success and starts
 * another install on failure. The secondary button opens the package's folder or returns to the
 * Install tab.
 */
#include "ui/screens/result_screens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/paths.h"
#include "net/url.h"
#include "release/labels.h"
#include "ui/image_drawing.h"
#include "ui/palette.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/button.h"
#include "ui/widgets/concept_art_tag.h"
#include "ui/widgets/headline_block.h"
#include "ui/widgets/version_line.h"

namespace halcyon {
namespace {

// For these two kinds the install ends with a package file the player imports into the launcher,
// rather than a finished installation.
bool isPackDestination(LauncherKind kind) { return kind == LauncherKind::CurseForge || kind == LauncherKind::ModrinthApp; }

std::string phrase(LauncherKind kind) { return std::string(launcherPhrase(kind)); }

// Success uses artwork2 as it is; failure uses artwork1 dimmed by a 150-alpha overlay. Both then
// get a left-to-right fade from shade to clear, reaching 60% or 70% of the width, behind the text
// column.
void drawBackdrop(const App& app, const UiContext& ui, Rect content, bool success) {
    if (success) {
        drawImageCover(ui.draw, app.assets.artwork2, content, 0.55f, 0.45f);
    } else {
        drawImageCover(ui.draw, app.assets.artwork1, content, 0.62f, 0.62f);
        ui.draw->AddRectFilled(ImVec2(content.x0, content.y0), ImVec2(content.x1, content.y1),
                               Palette::withAlpha(Palette::Base, 150));
    }
    const ImU32 shade = Palette::withAlpha(Palette::Base, success ? 200 : 230);
    const ImU32 clear = Palette::withAlpha(Palette::Base, 0);
    const float reach = std::round(content.x0 + (success ? 0.6f : 0.7f) * content.width());
    ui.draw->AddRectFilledMultiColor(ImVec2(content.x0, content.y0), ImVec2(reach, content.y1), shade, clear, clear,
                                     shade);
    conceptArtTag(ui, content);
}

// The folder that holds the package, as a file address for the file manager.
std::string packageFolderUrl(const std::string& packagePath) {
    // Takes the package's parent directory, converts it to a display path and then to a file URL.
    return fileUrl(pathToDisplay(pathFromUtf8(packagePath).parent_path()));
}

}  // namespace

std::string launcherGuidance(const InstallDestination& destination, const Release& release) {
    const std::string loader = loaderLabel(release.loader);
    // OtherFolder breaks out of the switch to the generic sentence at the end, and so does any
    // kind not listed.
    switch (destination.kind) {
    case LauncherKind::MinecraftLauncher:
        // With an installation created, the player only picks it. Otherwise they must choose the
        // Minecraft version and loader themselves.
        if (destination.createInstallation)
            return "Open the Minecraft Launcher, choose the HALCYON installation and press Play.";
        return "Open the Minecraft Launcher and start Minecraft " + release.minecraft + " with " + loader + " Loader.";
    case LauncherKind::CurseForge:
        return "Open CurseForge, choose the HALCYON profile in My Modpacks and press Play.";
    case LauncherKind::ModrinthApp:
        return "Open the Modrinth App, choose the HALCYON profile in your library and press Play.";
    case LauncherKind::PrismLauncher:
        return "Open Prism Launcher, choose the HALCYON instance and press Launch.";
    case LauncherKind::OtherFolder:
        break;
    }
    return "HALCYON is in the folder you chose. Start that game with Minecraft " + release.minecraft + " and " +
           loader + " Loader " + requirementLabel(release.loaderRequirement) + ".";
}

std::string packageGuidance(const InstallDestination& destination, const Release& release,
                            const InstallProgress& progress) {
    // Only the file name is shown. The texts tell the player to look for it in the Downloads
    // folder.
    const std::string file = pathToDisplay(pathFromUtf8(progress.packagePath).filename());
    if (destination.kind == LauncherKind::ModrinthApp) {
        // packageOpened chooses between confirming that the profile was opened and explaining the
        // manual import.
        if (progress.packageOpened)
            return "The Modrinth App opened HALCYON's profile. It warns that the pack isn't from Modrinth: that's "
                   "expected, so accept it, then press Play. The file is also in your Downloads folder: " +
                   file + ".";
        return "In the Modrinth App, add an instance from a file and choose " + file +
               " in your Downloads folder. Accept the warning that it isn't from Modrinth, then press Play.";
    }
    if (destination.kind == LauncherKind::CurseForge)
        return "In CurseForge, open Minecraft, then My Modpacks, and choose Import, then Import Profile .zip: pick " +
               file +
               " from your Downloads folder. When it warns about files not hosted on CurseForge, tick the box and "
               "choose All Files, or HALCYON is left out.";
    // Destinations other than the two pack launchers get the plain launcher guidance.
    return launcherGuidance(destination, release);
}

ResultTexts resultTexts(const App& app, bool success) {
    const InstallDestination& destination = app.lastDestination;
    const InstallProgress& progress = app.lastProgress;
    const bool preview = app.config.previewOnly;
    const bool pack = isPackDestination(destination.kind);
    ResultTexts texts;
    texts.versionLine = "Version " + progress.versionLabel;
    // A failure shows progress.message as the body, offers a retry and never sets showsFile. In
    // preview mode a badge marks it as a preview.
    if (!success) {
        texts.headline = "INSTALLATION STOPPED.";
        texts.body = progress.message;
        texts.primary = "Try again";
        texts.secondary = "Back";
        if (preview) texts.previewBadge = "Preview of an error";
        return texts;
    }
    if (preview) {
        texts.headline = "PREVIEW FINISHED.";
        texts.body = "Nothing was downloaded or changed.";
        if (app.release) texts.body += " After a real installation: " + launcherGuidance(destination, *app.release);
        texts.versionLine += " for " + phrase(destination.kind);
        texts.previewBadge = "Preview: nothing was installed";
    } else {
        texts.headline = pack ? "ALMOST THERE." : "HALCYON IS READY.";
        // Without a known release, the body of a real install stays empty.
        if (app.release)
            texts.body = pack ? packageGuidance(destination, *app.release, progress)
                              : launcherGuidance(destination, *app.release);
        texts.versionLine += pack ? " ready for " + phrase(destination.kind) : " installed in " + phrase(destination.kind);
    }
    texts.primary = "Close";
    // True only for a real, non-preview install into a pack launcher that recorded a package path.
    // For example, CurseForge with a path gives "Show the file", while Prism Launcher gives "Back
    // to start".
    texts.showsFile = pack && !progress.packagePath.empty() && !preview;
    texts.secondary = texts.showsFile ? "Show the file" : "Back to start";
    return texts;
}

void drawResult(App& app, const UiContext& ui, Rect content, bool success) {
    drawBackdrop(app, ui, content, success);
    const ResultTexts texts = resultTexts(app, success);

    const float tx = content.x0 + ui.px(48);
    const float width = std::min(0.6f * content.width(), ui.px(520));
    const HeadlineBlock block = headlineBlock(ui, texts.headline, width, texts.body, width);
    // The badge adds 28 px of height plus a 16-px gap, and only when there is one.
    const float badgeSpace = texts.previewBadge.empty() ? 0 : ui.px(16) + ui.px(28);
    // The column's height is the 21-px version line, a 14-px gap, the headline block, a 28-px gap
    // and a 52-px button row. It is centred, but its top is never less than 32 px below the
    // content top.
    const float height = ui.px(21) + badgeSpace + ui.px(14) + block.height(ui) + ui.px(28) + ui.px(52);
    float y = std::round(std::max((content.y0 + content.y1) * 0.5f - height * 0.5f, content.y0 + ui.px(32)));

    if (!texts.previewBadge.empty()) {
        badge(ui, ImVec2(tx, y), texts.previewBadge, BadgeKind::Dashed, PixelIcon::Frame,
              Palette::withAlpha(Palette::Base, 224));
        y += badgeSpace;
    }
    versionLine(ui, ImVec2(tx, y), texts.versionLine);
    // drawHeadlineBlock returns the block's bottom, so the buttons start 28 px below the body
    // text.
    y = drawHeadlineBlock(ui, block, tx, y + ui.px(21) + ui.px(14)) + ui.px(28);

    const ButtonSpec primary{texts.primary, ButtonVariant::Primary, ButtonSize::Medium, PixelIcon::Download, false,
                             true};
    const ButtonSpec secondary{texts.secondary, ButtonVariant::Secondary, ButtonSize::Medium,
                               texts.showsFile ? PixelIcon::Document : PixelIcon::ArrowLeft, true, true};
    const bool primaryPressed = button(ui, "##primary", ImVec2(tx, y), primary);
    // The secondary button sits 16 px to the right of the primary, whose width depends on its
    // label.
    const bool secondaryPressed =
        button(ui, "##secondary", ImVec2(tx + buttonSize(ui, primary).x + ui.px(16), y), secondary);

    // The else-if lets only one button act in a frame. On success the primary quits through the
    // host; on failure it restarts the install at app.now.
    if (primaryPressed) {
        if (success) {
            app.host.requestQuit();
        } else {
            app.startInstall(app.now);
        }
    } else if (secondaryPressed) {
        // With showsFile set, the secondary opens the package's folder. Otherwise it returns to
        // the tab view with Install selected.
        if (texts.showsFile) {
            app.host.openUrl(packageFolderUrl(app.lastProgress.packagePath));
        } else {
            app.tab = Tab::Install;
            app.screen = Screen::Tabs;
        }
    }
}

}  // namespace halcyon
