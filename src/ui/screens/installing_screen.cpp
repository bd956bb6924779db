/*
 * Draws the progress screen while an install runs: dimmed artwork behind a centred card. The card
 * shows the destination, a heading, a progress bar with percentage and status, one line per
 * install step, and Cancel. All of it comes from one snapshot of app.run per frame, so the text,
 * bar and steps agree. The card height is summed from the same bands that y steps over while
 * drawing, so changing one band means changing both. Without a run, only the background is drawn.
 */
#include "ui/screens/installing_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/borders.h"
#include "ui/image_drawing.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/concept_art_tag.h"
#include "ui/widgets/progress_bar.h"

namespace halcyon {
namespace {

// The icon and colour shown for one step state.
struct StepMark {
    PixelIcon icon;
    ImU32 color;
};

// Pending, and any value not listed, fall through to the Frame icon in Mute.
StepMark markOf(StepState state) {
    switch (state) {
    case StepState::Complete:
        return {PixelIcon::Check, Palette::Green};
    case StepState::Active:
        return {PixelIcon::Hourglass, Palette::Amber};
    case StepState::Pending:
        break;
    }
    return {PixelIcon::Frame, Palette::Mute};
}

// Built from app.lastDestination, not from the chooser's chosenDestination.
std::string destinationSentence(const App& app) {
    std::string text = "Into " + std::string(launcherPhrase(app.lastDestination.kind)) + ".";
    if (app.config.previewOnly) text += " Nothing is downloaded or changed in this preview.";
    return text;
}

}  // namespace

std::string percentLabel(float fraction) {
    // Clamps to [0, 1], then rounds halves up. For example, 0.125 gives 12.5 + 0.5 = 13 and "13%",
    // while 1.2 clamps to "100%".
    const int percent = static_cast<int>(std::clamp(fraction, 0.0f, 1.0f) * 100.0f + 0.5f);
    // Eight bytes hold "100%" and its terminator with room to spare.
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

void drawInstalling(App& app, const UiContext& ui, Rect content) {
    drawImageCover(ui.draw, app.assets.artwork1, content, 0.62f, 0.62f);
    // Base at alpha 222 over the whole area dims the artwork beneath the card.
    fillRect(ui.draw, content, Palette::withAlpha(Palette::Base, 222));
    conceptArtTag(ui, content);
    // The background is drawn first, so the screen is not blank while run is unset.
    if (!app.run) return;

    const InstallProgress progress = app.run->snapshot();
    const ButtonSpec cancel{"Cancel", ButtonVariant::Secondary, ButtonSize::Small, PixelIcon::Download, false, true};
    const ImVec2 cancelSize = buttonSize(ui, cancel);
    const float margin = ui.px(28);
    const float stepRow = ui.px(32);
    const float width = std::min(content.width() - 2 * ui.px(40), ui.px(720));
    // Each term matches a band that the drawing below steps y over, plus one stepRow per step.
    const float height = margin + ui.px(28) + ui.px(14) + ui.px(40) + ui.px(12) + ui.px(28) + ui.px(8) + ui.px(22) +
                         ui.px(14) + float(progress.steps.size()) * stepRow + ui.px(12) + cancelSize.y + margin;
    const float x0 = centred((content.x0 + content.x1) * 0.5f, width);
    // Centred vertically, but kept at least 4 px below the top when the card is taller than the
    // content.
    const float y0 = std::round(std::max((content.y0 + content.y1) * 0.5f - height * 0.5f, content.y0 + ui.px(4)));
    card(ui, Rect{x0, y0, x0 + width, y0 + height});

    const float left = x0 + margin;
    const float right = x0 + width - margin;
    const float inner = right - left;
    float y = y0 + margin;

    // Destination line.
    const TextStyle muted14 = ui.style(NotoRegular, 14, 0, Palette::TextMuted);
    float sentenceX = left;
    if (app.config.previewOnly) {
        const ImVec2 size = badgeSize(ui, "Preview");
        badge(ui, ImVec2(left, centred(y + ui.px(28) * 0.5f, size.y)), "Preview", BadgeKind::Dashed, PixelIcon::Frame,
              0);
        // The sentence starts 12 px after the Preview badge.
        sentenceX = left + size.x + ui.px(12);
    }
    drawTextInBand(ui.draw, muted14, ImVec2(sentenceX, y), ui.px(28),
                   fitMiddle(muted14, destinationSentence(app), right - sentenceX));
    y += ui.px(28) + ui.px(14);

    // Heading.
    const TextStyle heading = ui.displayStyle(3, Palette::Text);
    drawTextShadowed(ui.draw, heading, ImVec2(left, y), ui.px(40),
                     fitMiddle(heading, "INSTALLING HALCYON " + progress.versionLabel, inner), Palette::CopperShadow,
                     std::round(heading.size / 11));
    y += ui.px(40) + ui.px(12);

    progressBar(ui, Rect{left, y, right, y + ui.px(28)}, progress.fraction);
    y += ui.px(28) + ui.px(8);

    // Status row: the percentage keeps its place, the status gives way.
    const TextStyle percentStyle = ui.style(NotoBold, 14, 0, Palette::Text);
    const std::string percent = percentLabel(progress.fraction);
    const float percentWidth = measureText(percentStyle, percent);
    // The percentage is right-aligned first; the status then gets the remaining width minus a 16
    // px gap.
    drawTextInBand(ui.draw, percentStyle, ImVec2(right - percentWidth, y), ui.px(22), percent);
    drawTextInBand(ui.draw, muted14, ImVec2(left, y), ui.px(22),
                   fitMiddle(muted14, progress.status, inner - percentWidth - ui.px(16)));
    y += ui.px(22) + ui.px(14);

    const float pixel = ui.line(2);
    const TextStyle detailStyle = ui.style(NotoRegular, 13, 0, Palette::TextMuted);
    for (const InstallStep& step : progress.steps) {
        const StepMark mark = markOf(step.state);
        drawPixelIcon(ui.draw, mark.icon, ImVec2(left, std::round(y + (stepRow - kPixelIconCells * pixel) * 0.5f)),
                      pixel, mark.color, mark.color);
        const TextStyle label =
            ui.style(NotoBold, 15, 0, step.state == StepState::Pending ? Palette::TextMuted : Palette::Text);
        const float labelX = left + kPixelIconCells * pixel + ui.px(14);
        drawTextInBand(ui.draw, label, ImVec2(labelX, y), stepRow, step.label);
        // The detail follows the measured label with a 12 px gap.
        const float detailX = std::round(labelX + measureText(label, step.label) + ui.px(12));
        // The detail is skipped when the label already reaches the right margin.
        if (!step.detail.empty() && detailX < right)
            drawTextInBand(ui.draw, detailStyle, ImVec2(detailX, y), stepRow,
                           fitMiddle(detailStyle, step.detail, right - detailX));
        y += stepRow;
    }
    y += ui.px(12);

    // Cancel hands off to cancelInstall; this frame still shows the snapshot taken above.
    if (button(ui, "##cancel", ImVec2(right - cancelSize.x, y), cancel)) app.cancelInstall();
}

}  // namespace halcyon
