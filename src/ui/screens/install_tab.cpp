/*
 * Draws the Install tab: an artwork area with a version line and headline, above an install bar
 * 120 px tall at scale 1. The bar centres the Install button. To its left is the release state,
 * which may be known, failed with a retry link, or still being read. To its right is a summary of
 * the launchers found. Pressing Install clears any earlier destination choice and switches App to
 * the chooser screen, while the Folders link switches to the Options tab. launcherSummary is
 * public so the summary text can be built on its own.
 */
#include "ui/screens/install_tab.h"

#include <algorithm>
#include <cmath>

#include "release/labels.h"
#include "release/versions.h"
#include "ui/borders.h"
#include "ui/image_drawing.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/button.h"
#include "ui/widgets/concept_art_tag.h"
#include "ui/widgets/headline_block.h"
#include "ui/widgets/link.h"
#include "ui/widgets/stat_item.h"
#include "ui/widgets/version_line.h"

namespace halcyon {
namespace {

constexpr std::string_view kHeadline = "THE WORLD REMEMBERS YOU.";
constexpr std::string_view kBody =
    "Places keep the marks of your journey. This installer puts HALCYON in the launcher you choose and sets up "
    "what it needs to run.";

// With no release, an empty releaseError means no error has been recorded yet, so the check is
// treated as still in progress.
std::string versionLineText(const App& app) {
    if (app.release)
        return "Version " + displayVersion(app.release->version) + " for Minecraft " + app.release->minecraft;
    return app.releaseError.empty() ? "Finding the latest version" : "Latest version unavailable";
}

void drawArtArea(const App& app, const UiContext& ui, Rect a) {
    // A focus of 0.62 on both axes keeps that point of the artwork in view when it is cropped to
    // fill the area.
    drawImageCover(ui.draw, app.assets.artwork1, a, 0.62f, 0.62f);
    // Darker on the left, where the text sits.
    ui.draw->AddRectFilledMultiColor(ImVec2(a.x0, a.y0), ImVec2(std::round(a.x0 + 0.62f * a.width()), a.y1),
                                     Palette::withAlpha(Palette::Base, 214), Palette::withAlpha(Palette::Base, 0),
                                     Palette::withAlpha(Palette::Base, 0), Palette::withAlpha(Palette::Base, 214));
    conceptArtTag(ui, a);

    const float tx = a.x0 + ui.px(48);
    // The text is at most 55 percent of the area wide and never more than 470 px at scale 1; the
    // body text is 20 px narrower.
    const float limit = std::min(0.55f * a.width(), ui.px(470));
    const HeadlineBlock block = headlineBlock(ui, kHeadline, limit, kBody, limit - ui.px(20));
    const float height = ui.px(21) + ui.px(14) + block.height(ui);
    // Centres the version line and headline block vertically, but never starts them less than 32
    // px below the top.
    const float top = std::round(std::max((a.y0 + a.y1) * 0.5f - height * 0.5f, a.y0 + ui.px(32)));

    versionLine(ui, ImVec2(tx, top), versionLineText(app));
    drawHeadlineBlock(ui, block, tx, top + ui.px(21) + ui.px(14));
}

// The release as the check left it: known, unreachable, or still being read.
void drawReleaseSection(App& app, const UiContext& ui, float lx, float ty, float width) {
    const float band = ui.px(21);
    if (app.release) {
        const Release& release = *app.release;
        // drawStatItem returns its height, so the line of facts goes directly beneath it.
        const float stat = drawStatItem(ui, ImVec2(lx, ty), width, "Version", "HALCYON " + displayVersion(release.version), 18);
        const TextStyle facts = ui.style(NotoRegular, 14, 0, Palette::TextMuted);
        const std::string text = "Minecraft " + release.minecraft + " \xC2\xB7 " + loaderLabel(release.loader) +
                                 " \xC2\xB7 " + channelLabel(release.channel);
        drawTextInBand(ui.draw, facts, ImVec2(lx, ty + stat), band, fitMiddle(facts, text, width));
        return;
    }
    if (!app.releaseError.empty()) {
        const float stat = drawStatItem(ui, ImVec2(lx, ty), width, "Version", "Not reachable", 18);
        const float retryWidth = linkWidth(ui, "Try again");
        const TextStyle error = ui.style(NotoRegular, 14, 0, Palette::Amber);
        drawTextInBand(ui.draw, error, ImVec2(lx, ty + stat), band,
                       fitMiddle(error, app.releaseError, width - retryWidth - ui.px(12)));
        if (link(ui, "##retry-release", ImVec2(lx + width - retryWidth, ty + stat), band, "Try again"))
            app.startReleaseCheck();
        return;
    }
    const float stat = drawStatItem(ui, ImVec2(lx, ty), width, "Version", "Checking\xE2\x80\xA6", 18);
    drawTextInBand(ui.draw, ui.style(NotoRegular, 14, 0, Palette::TextMuted), ImVec2(lx, ty + stat), band,
                   "Reading " + app.config.releaseSource.releaseHost);
}

void drawDestinationSection(App& app, const UiContext& ui, float rx, float ty, float right) {
    const TextStyle label = ui.style(NotoBold, 12, 0.08f, Palette::TextMuted);
    drawTextInBand(ui.draw, label, ImVec2(rx, ty), ui.px(18), "INSTALL TO");
    if (link(ui, "##launcher-folders", ImVec2(std::round(rx + measureText(label, "INSTALL TO") + ui.px(16)), ty),
             ui.px(18), "Folders"))
        app.tab = Tab::Options;
    drawTextInBand(ui.draw, ui.style(NotoBold, 15, 0, Palette::Text), ImVec2(rx, ty + ui.px(20)), ui.px(22),
                   "You choose each time");

    // Only real launchers count, so a chosen OtherFolder alone leaves the summary amber.
    const bool anyFound = std::any_of(app.folders.begin(), app.folders.end(), [](const LauncherFolder& folder) {
        return folder.kind != LauncherKind::OtherFolder && folder.found;
    });
    const ImU32 color = anyFound ? Palette::Green : Palette::Amber;
    const float sy = ty + ui.px(20) + ui.px(26);
    const float pixel = ui.line(1);
    drawPixelIcon(ui.draw, anyFound ? PixelIcon::Check : PixelIcon::Signpost,
                  ImVec2(rx, centred(sy + ui.px(10.5f), kPixelIconCells * pixel)), pixel, color, color);
    const float textX = rx + kPixelIconCells * pixel + ui.px(8);
    const TextStyle summary = ui.style(NotoRegular, 14, 0, color);
    drawTextInBand(ui.draw, summary, ImVec2(textX, sy), ui.px(21), launcherSummary(summary, app.folders, right - textX));
}

void drawInstallBar(App& app, const UiContext& ui, Rect b) {
    fillRect(ui.draw, b, Palette::Surface);
    fillRect(ui.draw, Rect{b.x0, b.y0, b.x1, b.y0 + ui.line(3)}, Palette::Base);
    // m is the vertical middle of the bar below its 3 px top line.
    const float m = std::round(b.y0 + ui.line(3) + (b.height() - ui.line(3)) * 0.5f);

    const ButtonSpec spec{"Install", ButtonVariant::Primary, ButtonSize::Large, PixelIcon::Download, true,
                          app.release.has_value()};
    const ImVec2 natural = buttonSize(ui, spec);
    // The button is at least 260 px wide at scale 1, and wider if its label needs it.
    const ImVec2 size(std::max(ui.px(260), natural.x), natural.y);
    const ImVec2 pos(centred((b.x0 + b.x1) * 0.5f, size.x), std::round(m - size.y * 0.5f));
    if (button(ui, "##install", pos, spec, size)) {
        // Resetting the choice makes the chooser open with nothing chosen, showing its empty
        // panel.
        app.chosenDestination.reset();
        app.screen = Screen::Choose;
    }

    // Both side sections start 36 px above the bar's middle.
    const float ty = std::round(m - ui.px(36));
    const float lx = b.x0 + ui.px(32);
    // The release section spans from 32 px inside the left edge to 32 px before the button.
    drawReleaseSection(app, ui, lx, ty, pos.x - ui.px(32) - lx);
    drawDestinationSection(app, ui, pos.x + size.x + ui.px(32), ty, b.x1 - ui.px(32));
}

}  // namespace

std::string launcherSummary(const TextStyle& style, const LauncherFolders& folders, float maxWidth) {
    std::string list;
    int found = 0;
    for (const LauncherFolder& folder : folders) {
        if (folder.kind == LauncherKind::OtherFolder || !folder.found) continue;
        // Puts "Found: " before the first name and ", " before each later name; kinds that are
        // OtherFolder or not found are skipped.
        list += (found++ == 0 ? "Found: " : ", ") + std::string(launcherName(folder.kind));
    }
    if (found == 0) return fitMiddle(style, "No launcher found: you can pick a folder", maxWidth);
    // Too wide a list becomes a count, such as "3 launchers found on this computer", and even that
    // is still shortened by fitMiddle.
    if (measureText(style, list) > maxWidth)
        list = found == 1 ? "1 launcher found" : std::to_string(found) + " launchers found on this computer";
    return fitMiddle(style, list, maxWidth);
}

void drawInstallTab(App& app, const UiContext& ui, Rect c) {
    // The bar is 120 px tall at scale 1, and the artwork takes everything above it.
    const float barTop = c.y1 - ui.px(120);
    drawArtArea(app, ui, Rect{c.x0, c.y0, c.x1, barTop});
    drawInstallBar(app, ui, Rect{c.x0, barTop, c.x1, c.y1});
}

}  // namespace halcyon
