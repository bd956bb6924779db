/*
 * Draws the Options tab that lists the folder the installer looks in for each launcher, plus a
 * bottom notice for when the folder picker failed. drawFoldersTab lays out a heading, a wrapped
 * explanation, and then one 64-px row per launcher kind except OtherFolder, spaced 12 px apart.
 * Each row reads app.folders and app.detectedFolders at the kind's index. It offers "Use default"
 * when the two paths differ, and on Change it records the kind in app.folderDialogFor before
 * calling the host's chooseFolder. drawFolderDialogNotice only reads state: it shows a bar while
 * app.folderDialogError is non-empty and recent.
 */
#include "ui/screens/launcher_folders_tab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/button.h"
#include "ui/widgets/launcher_tile.h"
#include "ui/widgets/link.h"

namespace halcyon {
namespace {

constexpr std::string_view kExplanation =
    "The installer asks where to install HALCYON every time you press Install. These are the folders it looks in: "
    "change one if a launcher keeps its files somewhere else.";

const ButtonSpec kChange{"Change", ButtonVariant::Secondary, ButtonSize::Small, PixelIcon::Download, false, true};

// The LauncherKind value is used directly as an index into both app.folders and
// app.detectedFolders, so both must be ordered like the enum.
void drawRow(App& app, const UiContext& ui, LauncherKind kind, Rect row) {
    const std::size_t index = static_cast<std::size_t>(kind);
    const LauncherFolder& folder = app.folders[index];
    const float middle = (row.y0 + row.y1) * 0.5f;
    fillRect(ui.draw, row, Palette::Base);
    drawBorder(ui.draw, row, Palette::Raised, ui.line(2));

    const float tileSide = ui.px(40);
    const float tileX = row.x0 + ui.px(12);
    const float tileY = centred(middle, tileSide);
    launcherTile(ui, app.assets, kind, Rect{tileX, tileY, tileX + tileSide, tileY + tileSide});

    const float tx = tileX + tileSide + ui.px(14);
    // The name band is 22 px tall and starts 21 px above the row's middle, and the 20-px path band
    // sits right under it, so the two lines together sit about centred in the 64-px row.
    const float nameTop = std::round(middle - ui.px(21));
    const TextStyle name = ui.style(NotoBold, 15, 0, Palette::Text);
    const std::string_view launcher = launcherName(kind);
    drawTextInBand(ui.draw, name, ImVec2(tx, nameTop), ui.px(22), launcher);

    const ImU32 statusColor = folder.found ? Palette::Green : Palette::TextMuted;
    const float pixel = ui.line(1);
    // The status icon follows the measured launcher name after a 14-px gap. Its top is the name
    // band's middle (nameTop + 11 px) raised by six icon pixels.
    const float iconX = std::round(tx + measureText(name, launcher) + ui.px(14));
    drawPixelIcon(ui.draw, folder.found ? PixelIcon::Check : PixelIcon::Frame,
                  ImVec2(iconX, nameTop + ui.px(11) - 6 * pixel), pixel, statusColor, statusColor);
    const TextStyle status = ui.style(NotoRegular, 13, 0, statusColor);
    const std::string_view statusText = folder.found ? "Found" : "Not found";
    const float statusX = iconX + kPixelIconCells * pixel + ui.px(6);
    drawTextInBand(ui.draw, status, ImVec2(statusX, nameTop), ui.px(22), statusText);

    // The link appears only while the chosen path differs from the detected one. Clicking it
    // copies the whole detected entry, found flag included, so the status can change on the next
    // frame. The index suffix keeps each row's ImGui id distinct.
    if (folder.path != app.detectedFolders[index].path) {
        const std::string id = "##default-" + std::to_string(index);
        if (link(ui, id.c_str(), ImVec2(std::round(statusX + measureText(status, statusText) + ui.px(14)), nameTop),
                 ui.px(22), "Use default"))
            app.folders[index] = app.detectedFolders[index];
    }

    const ImVec2 changeSize = buttonSize(ui, kChange);
    const float changeX = row.x1 - ui.px(16) - changeSize.x;
    // The row may have been reset just above; show what is in use now.
    const std::string& path = app.folders[index].path;
    // An empty path draws nothing. Otherwise the path is middle-shortened to fit between the text
    // column and a 16-px gap before the Change button.
    if (!path.empty()) {
        const TextStyle pathStyle = ui.style(NotoRegular, 13, 0, Palette::TextMuted);
        drawTextInBand(ui.draw, pathStyle, ImVec2(tx, nameTop + ui.px(22)), ui.px(20),
                       fitMiddle(pathStyle, path, changeX - ui.px(16) - tx));
    }
    const std::string id = "##change-" + std::to_string(index);
    // The kind is stored before the dialog is requested, so app.folderDialogFor names this row
    // when chooseFolder is called with the row's current path.
    if (button(ui, id.c_str(), ImVec2(changeX, centred(middle, changeSize.y)), kChange)) {
        app.folderDialogFor = kind;
        app.host.chooseFolder(app.folders[index].path);
    }
}

}  // namespace

void drawFoldersTab(App& app, const UiContext& ui, Rect content) {
    const float x = content.x0 + ui.px(40);
    // The column is at most 800 px wide and never wider than the content minus 40-px margins on
    // both sides.
    const float width = std::min(ui.px(800), content.width() - 2 * ui.px(40));
    const float y = content.y0 + ui.px(32);
    drawTextInBand(ui.draw, ui.style(NotoBold, 12, 0.08f, Palette::TextMuted), ImVec2(x, y), ui.px(18),
                   "LAUNCHER FOLDERS");
    const float explained = drawParagraph(ui.draw, ui.style(NotoRegular, 14, 0, Palette::TextMuted),
                                          ImVec2(x, y + ui.px(28)), width, ui.px(22), kExplanation);
    // drawParagraph returns the explanation's wrapped height, so the first row starts 16 px below
    // its last line however many lines it took.
    float rowTop = y + ui.px(28) + explained + ui.px(16);
    for (int k = 0; k < kLauncherKindCount; ++k) {
        const LauncherKind kind = static_cast<LauncherKind>(k);
        // OtherFolder has no fixed location to look in, so it gets no row.
        if (kind == LauncherKind::OtherFolder) continue;
        drawRow(app, ui, kind, Rect{x, rowTop, x + width, rowTop + ui.px(64)});
        rowTop += ui.px(64) + ui.px(12);
    }
}

void drawFolderDialogNotice(const App& app, const UiContext& ui, Rect content) {
    // Returns early when there is no error or when it is older than kFolderNoticeSeconds. For
    // example, an error recorded at now = 10 with a 5-second notice shows until now passes 15.
    if (app.folderDialogError.empty() || app.now - app.folderDialogErrorAt > kFolderNoticeSeconds) return;
    // A 44-px bar across the bottom of the content, almost opaque, with a 2-px copper line along
    // its top edge.
    const Rect bar{content.x0, content.y1 - ui.px(44), content.x1, content.y1};
    fillRect(ui.draw, bar, Palette::withAlpha(Palette::Base, 245));
    fillRect(ui.draw, Rect{bar.x0, bar.y0, bar.x1, bar.y0 + ui.line(2)}, Palette::CopperDark);
    const float pixel = ui.line(1);
    const float iconX = content.x0 + ui.px(24);
    drawPixelIcon(ui.draw, PixelIcon::Signpost,
                  ImVec2(iconX, centred((bar.y0 + bar.y1) * 0.5f, kPixelIconCells * pixel)), pixel, Palette::Amber,
                  Palette::Amber);
    const TextStyle style = ui.style(NotoRegular, 14, 0, Palette::Amber);
    const float textX = iconX + kPixelIconCells * pixel + ui.px(10);
    // The error text is embedded in the sentence. The whole message is middle-shortened to the
    // width between the text start and 24 px from the right edge.
    const std::string text = "The folder picker didn't open (" + app.folderDialogError +
                             "). On Linux it needs a desktop portal or zenity; then try Change again.";
    drawTextInBand(ui.draw, style, ImVec2(textX, bar.y0), bar.height(),
                   fitMiddle(style, text, content.x1 - ui.px(24) - textX));
}

}  // namespace halcyon
