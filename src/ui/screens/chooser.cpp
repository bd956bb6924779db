/*
 * Draws the destination chooser screen and keeps App's chosen destination in step with clicks.
 * drawChooser lays out a heading, one row per launcher kind on the left, a detail panel on the
 * right, and Back and Install here along the bottom. Each row's choiceRow writes
 * app.chosenDestination, which the panel and the install button then read. The panel also opens
 * the host folder dialog and records in app.folderDialogFor which launcher the dialog is for.
 * Install here is enabled only when a release is known and the chosen destination's folder was
 * found.
 */
#include "ui/screens/chooser.h"

#include <algorithm>
#include <cmath>

#include "release/labels.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/checkbox.h"
#include "ui/widgets/choice_row.h"
#include "ui/widgets/launcher_tile.h"
#include "ui/widgets/link.h"

namespace halcyon {
namespace {

// folders is indexed by the kind's integer value, so its order must follow LauncherKind.
LauncherFolder& entryOf(App& app, LauncherKind kind) { return app.folders[static_cast<std::size_t>(kind)]; }

void drawRow(App& app, const UiContext& ui, LauncherKind kind, Rect row) {
    // Adding the kind's number makes each row's ImGui id unique, such as "##destination-2" for the
    // kind whose value is 2.
    const std::string id = "##destination-" + std::to_string(static_cast<int>(kind));
    // When choiceRow reports a click, this row becomes the chosen destination; nothing here clears
    // a choice.
    if (choiceRow(ui, id.c_str(), row, app.chosenDestination == kind)) app.chosenDestination = kind;

    const LauncherFolder& entry = entryOf(app, kind);
    const float middle = (row.y0 + row.y1) * 0.5f;
    float textRight = row.x1 - ui.px(16);
    // Launcher rows always show a Found or Not found badge. The OtherFolder row shows a Chosen
    // badge only once its entry is found.
    const bool launcher = kind != LauncherKind::OtherFolder;
    if (launcher || entry.found) {
        const std::string_view text = !entry.found ? "Not found" : launcher ? "Found" : "Chosen";
        const ImVec2 size = badgeSize(ui, text);
        const ImVec2 pos(row.x1 - ui.px(16) - size.x, centred(middle, size.y));
        badge(ui, pos, text, entry.found ? BadgeKind::Success : BadgeKind::Neutral,
              entry.found ? PixelIcon::Check : PixelIcon::Blocked, 0);
        // Text on the row stops 12 px before the badge, so long paths never run under it.
        textRight = pos.x - ui.px(12);
    }

    const float tile = ui.px(36);
    const float tileX = choiceTextX(ui, row.x0);
    const float tileY = centred(middle, tile);
    launcherTile(ui, app.assets, kind, Rect{tileX, tileY, tileX + tile, tileY + tile});

    const float x = tileX + tile + ui.px(12);
    const float top = std::round(middle - ui.px(20));
    drawTextInBand(ui.draw, ui.style(NotoBold, 16, 0, Palette::Text), ImVec2(x, top), ui.px(22), launcherName(kind));
    // An OtherFolder row with no path yet shows a hint instead of an empty second line.
    const std::string_view subLine = kind == LauncherKind::OtherFolder && entry.path.empty()
                                          ? std::string_view("Only the .jar, into a folder you pick")
                                          : std::string_view(entry.path);
    const TextStyle sub = ui.style(NotoRegular, 13, 0, Palette::TextMuted);
    // The path is shortened in the middle to fit the width from x to textRight.
    drawTextInBand(ui.draw, sub, ImVec2(x, top + ui.px(22)), ui.px(18), fitMiddle(sub, subLine, textRight - x));
}

// found is checked first, so a found OtherFolder also reads "Found on this computer".
std::string_view folderStatus(const LauncherFolder& entry) {
    if (entry.found) return "Found on this computer";
    if (entry.kind == LauncherKind::OtherFolder) return "Choose the mods folder of the game that should run HALCYON.";
    return "Not found here. Open it once, or choose its folder.";
}

// Each icon cell is line(2), 2 px at scale 1, so the icon is 24 px square. It sits 8 px above the
// middle, and the text starts 8 px below it.
void drawEmptyPanel(const UiContext& ui, Rect p) {
    const float pixel = ui.line(2);
    const float side = kPixelIconCells * pixel;
    const float middle = (p.y0 + p.y1) * 0.5f;
    const float centre = (p.x0 + p.x1) * 0.5f;
    drawPixelIcon(ui.draw, PixelIcon::Signpost, ImVec2(centred(centre, side), std::round(middle - ui.px(8) - side)), pixel,
                  Palette::TextMuted, Palette::Amber);
    const TextStyle style = ui.style(NotoRegular, 15, 0, Palette::TextMuted);
    const std::string text = fitMiddle(style, "Pick a launcher, or a folder of your own.", p.width() - 2 * ui.px(24));
    drawTextInBand(ui.draw, style, ImVec2(centred(centre, measureText(style, text)), middle + ui.px(8)), ui.px(22), text);
}

}  // namespace

// Every sentence needs the release's Minecraft version and loader, so without a release the result
// is empty.
std::string destinationDescription(LauncherKind kind, const std::optional<Release>& release) {
    if (!release) return {};
    const std::string loader = loaderLabel(release->loader);
    const std::string needs = "Minecraft " + release->minecraft + " and " + loader + " Loader " +
                              requirementLabel(release->loaderRequirement);
    switch (kind) {
        case LauncherKind::MinecraftLauncher:
            return "Sets up " + loader + " Loader and puts HALCYON in a mods folder.";
        case LauncherKind::CurseForge:
            return "Builds a HALCYON profile (" + needs +
                   ", with the mod in it) for CurseForge to import. You finish the import in CurseForge.";
        case LauncherKind::ModrinthApp:
            return "Builds a HALCYON profile (" + needs +
                   ", with the mod in it) and opens it in the Modrinth App, which asks you to confirm the import.";
        case LauncherKind::PrismLauncher:
            return "Creates a HALCYON instance with " + needs + ", with the mod already in it.";
        case LauncherKind::OtherFolder:
            // OtherFolder falls through to the .jar-only sentence after the switch.
            break;
    }
    return "Copies only the .jar. The game that uses this folder needs " + needs + ".";
}

void drawDestinationPanel(App& app, const UiContext& ui, Rect p) {
    card(ui, p);
    if (!app.chosenDestination) {
        drawEmptyPanel(ui, p);
        return;
    }
    const LauncherKind kind = *app.chosenDestination;
    const LauncherFolder& entry = entryOf(app, kind);
    const float m = p.x0 + ui.px(24);
    const float w = p.width() - 2 * ui.px(24);
    // Clips everything drawn in the panel to the card. The empty-panel return above happens before
    // this push, so no pop is owed there; the pop comes at the end.
    ui.draw->PushClipRect(ImVec2(p.x0, p.y0), ImVec2(p.x1, p.y1), true);

    const float tile = ui.px(32);
    const float top = p.y0 + ui.px(24);
    launcherTile(ui, app.assets, kind, Rect{m, top, m + tile, top + tile});
    const TextStyle heading = ui.displayStyle(2, Palette::Text);
    const float headingX = m + tile + ui.px(12);
    // The shadow offset is the heading size over 11, rounded; for example, a size-22 heading gets
    // a 2 px shadow.
    drawTextShadowed(ui.draw, heading, ImVec2(headingX, top), tile,
                     fitMiddle(heading, toUpperAscii(launcherName(kind)), m + w - headingX), Palette::CopperShadow,
                     std::round(heading.size / 11));

    float y = top + tile + ui.px(8);
    // drawParagraph returns the height it used, so y moves past however many lines the description
    // wrapped to.
    y += drawParagraph(ui.draw, ui.style(NotoRegular, 14, 0, Palette::Text), ImVec2(m, y), w, ui.px(21),
                       destinationDescription(kind, app.release));

    y += ui.px(14);
    const TextStyle label = ui.style(NotoBold, 12, 0.08f, Palette::TextMuted);
    drawTextInBand(ui.draw, label, ImVec2(m, y), ui.px(18), "FOLDER");
    // The link sits 16 px after the measured FOLDER label, on the same 18 px band.
    if (link(ui, "##choose-folder", ImVec2(std::round(m + measureText(label, "FOLDER") + ui.px(16)), y), ui.px(18),
             entry.path.empty() ? "Choose" : "Change")) {
        // folderDialogFor records which launcher the dialog result belongs to. The dialog starts
        // from the current path, which may be empty.
        app.folderDialogFor = kind;
        app.host.chooseFolder(entry.path);
    }

    y += ui.px(22);
    const ImU32 color = entry.found ? Palette::Green : Palette::Amber;
    const float pixel = ui.line(1);
    const float iconSide = kPixelIconCells * pixel;
    drawPixelIcon(ui.draw, entry.found ? PixelIcon::Check : PixelIcon::Signpost,
                  ImVec2(m, centred(y + ui.px(10.5f), iconSide)), pixel, color, color);
    y += drawParagraph(ui.draw, ui.style(NotoRegular, 14, 0, color), ImVec2(m + iconSide + ui.px(8), y),
                       w - iconSide - ui.px(8), ui.px(21), folderStatus(entry));

    if (kind == LauncherKind::MinecraftLauncher) {
        y += ui.px(14);
        // checkbox returns the height it used, which puts the second checkbox 8 px below the
        // first.
        y += checkbox(ui, "##create-installation", ImVec2(m, y), w, "Add a HALCYON installation", app.createInstallation);
        // The second choice keeps its value while hidden.
        if (app.createInstallation)
            checkbox(ui, "##own-folder", ImVec2(m, y + ui.px(8)), w, "Give it its own game folder", app.ownGameFolder);
    }
    ui.draw->PopClipRect();
}

void drawChooser(App& app, const UiContext& ui, Rect c, double now) {
    fillRect(ui.draw, c, Palette::Surface);
    const float x = c.x0 + ui.px(40);
    const float s = c.width() - 2 * ui.px(40);

    const TextStyle heading = ui.displayStyle(3, Palette::Text);
    drawTextShadowed(ui.draw, heading, ImVec2(x, c.y0 + ui.px(24)), ui.px(40),
                     fitMiddle(heading, "WHERE SHOULD HALCYON GO?", s), Palette::CopperShadow, std::round(heading.size / 11));
    const TextStyle sub = ui.style(NotoRegular, 14, 0, Palette::TextMuted);
    drawTextInBand(ui.draw, sub, ImVec2(x, c.y0 + ui.px(24) + ui.px(46)), ui.px(22),
                   fitMiddle(sub, "You choose every time you install. Nothing changes until you press Install here.", s));

    const bool installable = app.release && app.chosenDestination && entryOf(app, *app.chosenDestination).found;
    const ButtonSpec installHere{"Install here", ButtonVariant::Primary, ButtonSize::Medium, PixelIcon::Download, true,
                                 bool(installable)};
    const ImVec2 installSize = buttonSize(ui, installHere);
    // The list starts below the 24 px top margin, the 46 px heading band, a 16 px gap and the 22
    // px subtitle band.
    const float top = c.y0 + ui.px(24) + ui.px(46) + ui.px(16) + ui.px(22);
    const float buttonTop = c.y1 - ui.px(24) - installSize.y;
    const float bottom = buttonTop - ui.px(16);
    // The list takes 52 percent of the width; the panel gets the rest after a 24 px gap.
    const float listWidth = std::round(0.52f * s);
    const float gap = ui.px(8);
    // Five rows and four gaps share the height, capped at 60 px per row. Example at scale 1 with
    // 380 px of height: (380 - 32) / 5 = 69.6, which floors to 69 and is capped to 60.
    const float rowHeight = std::min(std::floor((bottom - top - 4 * gap) / 5), ui.px(60));

    for (int k = 0; k < kLauncherKindCount; ++k) {
        const float y = top + float(k) * (rowHeight + gap);
        drawRow(app, ui, static_cast<LauncherKind>(k), Rect{x, y, x + listWidth, y + rowHeight});
    }
    drawDestinationPanel(app, ui, Rect{x + listWidth + ui.px(24), top, x + s, bottom});

    const ButtonSpec back{"Back", ButtonVariant::Secondary, ButtonSize::Medium, PixelIcon::ArrowLeft, true, true};
    // Back returns to the Install tab and leaves chosenDestination as it is.
    if (button(ui, "##back", ImVec2(x, buttonTop), back)) {
        app.screen = Screen::Tabs;
        app.tab = Tab::Install;
    }
    const float installX = x + s - installSize.x;
    // now is passed on to startInstall.
    if (button(ui, "##install-here", ImVec2(installX, buttonTop), installHere)) app.startInstall(now);
    // The hint ends 16 px left of the install button and is centred on the button's height.
    if (!installable) {
        const TextStyle hint = ui.style(NotoRegular, 14, 0, Palette::Amber);
        const std::string_view text =
            app.chosenDestination ? "Choose a folder that exists on this computer" : "Choose where HALCYON goes";
        drawTextInBand(ui.draw, hint, ImVec2(installX - ui.px(16) - measureText(hint, text), buttonTop), installSize.y,
                       text);
    }
}

}  // namespace halcyon
