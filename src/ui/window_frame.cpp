/*
 * Builds each frame of the installer window. drawFrame splits the window into a px(64) header, a
 * footer tall enough for the wrapped disclaimer, and the content between them. Before drawing, it
 * polls the release check and lets catchUpWithRuns move a finished install to the Done or Failed
 * screen. It also hides the keyboard cursor when the screen or tab has changed. Drawing then goes
 * header, content chosen by app.screen and app.tab, folder dialog notice, footer, so later parts
 * lie over earlier ones.
 */
#include "ui/window_frame.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/screens/chooser.h"
#include "ui/screens/install_tab.h"
#include "ui/screens/installing_screen.h"
#include "ui/screens/launcher_folders_tab.h"
#include "ui/screens/release_notes_tab.h"
#include "ui/screens/result_screens.h"
#include "ui/text.h"
#include "ui/widgets/link.h"
#include "ui/widgets/tab.h"

namespace halcyon {
namespace {

// Wrapped in drawFrame to the window width less px(32), so a narrower window gets more disclaimer
// lines and a taller footer.
constexpr std::string_view kDisclaimer =
    "NOT AN OFFICIAL MINECRAFT PRODUCT. NOT APPROVED BY OR ASSOCIATED WITH MOJANG OR MICROSOFT.";

struct HeaderTab {
    Tab tab;
    const char* id;
    std::string_view label;
};
// This order is the left-to-right order of the header tabs; drawHeader walks it twice, once to sum
// the widths and once to place each tab.
constexpr HeaderTab kTabs[] = {
    {Tab::Install, "##tab-install", "Install"},
    {Tab::Notes, "##tab-notes", "Release notes"},
    {Tab::Options, "##tab-options", "Options"},
};

// Used both to wrap the disclaimer in drawFrame and to draw it in drawFooter, so the lines are
// measured in the same font, size and spacing they are drawn in.
TextStyle disclaimerStyle(const UiContext& ui) { return ui.style(NotoBold, 11, 0.06f, Palette::TextMuted); }

// Cancelled runs leave once they have noticed; the current run advances and,
// when it has finished, becomes the result screen.
void catchUpWithRuns(App& app, double now) {
    // erase_if destroys a retired run only once its snapshot reports finished; until then it stays
    // owned here, and this function never advances it.
    std::erase_if(app.retiredRuns, [](const std::unique_ptr<InstallRun>& run) { return run->snapshot().finished; });
    if (app.screen != Screen::Installing || !app.run) return;
    app.run->advance(now);
    InstallProgress progress = app.run->snapshot();
    if (!progress.finished) return;
    // failed is read before progress is moved into lastProgress, so it never comes from the
    // moved-from value.
    const bool failed = progress.failed;
    app.lastProgress = std::move(progress);
    // With the run dropped, later frames return at the !app.run test until a new run is set.
    app.run.reset();
    app.screen = failed ? Screen::Failed : Screen::Done;
}

void drawHeader(App& app, const UiContext& ui, Rect h) {
    fillRect(ui.draw, h, Palette::Surface);
    // A line(3) strip in Base along the bottom edge; the tabs end just above it, at h.y1 -
    // line(3).
    fillRect(ui.draw, Rect{h.x0, h.y1 - ui.line(3), h.x1, h.y1}, Palette::Base);
    // c is the vertical middle of the header without that strip; it is computed from px(64) rather
    // than from h, so it relies on the header being as tall as drawFrame makes it.
    const float c = h.y0 + (ui.px(64) - ui.line(3)) * 0.5f;

    const float cell = ui.line(2);
    const float markX = h.x0 + ui.px(24);
    // The logo's top sits 8 cells above c, and nameX steps 16 cells past its left edge plus
    // px(14).
    drawLogo(ui.draw, ImVec2(markX, std::round(c - 8 * cell)), cell);

    const TextStyle name{&ui.fonts[PixelMedium], pixelTextSize(3, ui.scale), 0.16f, Palette::Amber};
    const float nameX = markX + 16 * cell + ui.px(14);
    // The name is centred on c in a band 1.2 times its font size, rounded to a whole pixel; its
    // shadow offset is the size over 11, also rounded.
    const float nameBand = std::round(name.size * 1.2f);
    drawTextShadowed(ui.draw, name, ImVec2(nameX, centred(c, nameBand)), nameBand, "HALCYON", Palette::CopperShadow,
                     std::round(name.size / 11));

    // x moves leftwards from px(24) inside the right edge. The update link, when there is one,
    // takes the rightmost place, and the tabs end wherever it leaves x.
    float x = h.x1 - ui.px(24);
    if (!app.updateVersion.empty()) {
        const std::string label = "Update to " + app.updateVersion;
        const float width = linkWidth(ui, label);
        if (link(ui, "##installer-update", ImVec2(x - width, std::round(c - ui.px(11))), ui.px(22), label))
            app.host.openUrl(app.updateDownloadUrl);
        x -= width + ui.px(16);
    }

    float tabsWidth = 0;
    // Widths are summed first because the tabs are laid out left to right from tabsLeft, yet must
    // end at x.
    for (const HeaderTab& t : kTabs) tabsWidth += tabWidth(ui, t.label);
    const float tabsLeft = x - tabsWidth;
    // Off the Tabs screen every tab is disabled and none is shown as selected, so the header
    // cannot switch tabs during the other screens.
    const bool enabled = app.screen == Screen::Tabs;
    float tx = tabsLeft;
    for (const HeaderTab& t : kTabs) {
        const float width = tabWidth(ui, t.label);
        if (tab(ui, t.id, Rect{tx, h.y0, tx + width, h.y1 - ui.line(3)}, t.label, enabled && app.tab == t.tab, enabled))
            app.tab = t.tab;
        tx += width;
    }

    // Left out rather than run under the tabs in a narrow window.
    const TextStyle installer = ui.style(NotoBold, 12, 0.08f, Palette::TextMuted);
    const std::string text =
        app.config.installerVersion.empty() ? "INSTALLER" : "INSTALLER " + app.config.installerVersion;
    const float lineX = nameX + measureText(name, "HALCYON") + ui.px(16);
    // lineX starts px(16) after the drawn name; the text is drawn only when it, plus a px(24) gap,
    // ends at or before tabsLeft.
    if (lineX + measureText(installer, text) + ui.px(24) <= tabsLeft)
        drawTextInBand(ui.draw, installer, ImVec2(lineX, std::round(c - ui.px(9))), ui.px(18), text);
}

void drawFooter(const UiContext& ui, Rect f, const std::vector<std::string_view>& lines) {
    fillRect(ui.draw, f, Palette::Base);
    fillRect(ui.draw, Rect{f.x0, f.y0, f.x1, f.y0 + ui.line(1)}, Palette::Surface);
    const TextStyle style = disclaimerStyle(ui);
    const float lineHeight = ui.px(16);
    // y centres the block of lines vertically: with two lines of px(16) each, the first line
    // starts px(16) above the footer's middle.
    float y = std::round((f.y0 + f.y1) * 0.5f - float(lines.size()) * lineHeight * 0.5f);
    for (std::string_view line : lines) {
        drawTextInBand(ui.draw, style, ImVec2(centred((f.x0 + f.x1) * 0.5f, measureText(style, line)), y), lineHeight, line);
        y += lineHeight;
    }
}

void drawContent(App& app, const UiContext& ui, Rect content, double now) {
    switch (app.screen) {
        case Screen::Tabs:
            if (app.tab == Tab::Install) drawInstallTab(app, ui, content);
            else if (app.tab == Tab::Notes) drawNotesTab(app, ui, content, now);
            else if (app.tab == Tab::Options) drawFoldersTab(app, ui, content);
            break;
        case Screen::Choose:
            drawChooser(app, ui, content, now);
            break;
        case Screen::Installing:
            drawInstalling(app, ui, content);
            break;
        case Screen::Done:
            drawResult(app, ui, content, true);
            break;
        case Screen::Failed:
            drawResult(app, ui, content, false);
            break;
    }
}

// A control pressed from the keyboard that leaves its screen keeps the
// keyboard focus, and Tab then finds nothing after it on the next screen:
// each screen starts without a focused control, as the first one does.
void forgetFocusOfAnotherScreen(const App& app) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID shownKey = ImGui::GetID("##shown-screen");
    // Screen and tab are packed into one int, screen * 8 + tab, which stays distinct while tab
    // values are below 8; for example, screen 1 with tab 2 gives 10.
    const int showing = int(app.screen) * 8 + int(app.tab);
    // On the first frame nothing is stored, so the default equals showing and the cursor is left
    // alone.
    const int shown = storage->GetInt(shownKey, showing);
    if (shown != showing) ImGui::SetNavCursorVisible(false);
    storage->SetInt(shownKey, showing);
}

}  // namespace

void drawFrame(App& app, const Rect& window, float scale, double now) {
    app.now = now;
    // The UiContext takes the current ImGui window's draw list, so drawFrame must run while the
    // full-window ImGui window is the current one.
    const UiContext ui{ImGui::GetWindowDrawList(), app.assets.fonts, scale};
    fillRect(ui.draw, window, Palette::Base);

    const std::vector<std::string_view> disclaimer =
        wrapLines(disclaimerStyle(ui), kDisclaimer, window.width() - ui.px(32));
    // The footer is px(16) per disclaimer line plus px(16), never less than px(32); two lines give
    // px(48).
    const float footerHeight = std::max(float(disclaimer.size()) * ui.px(16) + ui.px(16), ui.px(32));
    const Rect header{window.x0, window.y0, window.x1, window.y0 + ui.px(64)};
    const Rect footer{window.x0, window.y1 - footerHeight, window.x1, window.y1};
    const Rect content{window.x0, header.y1, window.x1, footer.y0};

    // State is updated before anything is drawn. The focus check comes after catchUpWithRuns, so a
    // switch to Done or Failed made in this frame already counts as a new screen.
    app.pollReleaseCheck();
    catchUpWithRuns(app, now);
    forgetFocusOfAnotherScreen(app);

    drawHeader(app, ui, header);
    drawContent(app, ui, content, now);
    // Drawn after the content so that the notice lies over it.
    drawFolderDialogNotice(app, ui, content);
    drawFooter(ui, footer, disclaimer);
}

}  // namespace halcyon
