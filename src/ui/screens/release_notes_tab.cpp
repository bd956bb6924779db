/*
 * Draws the release notes tab once app.release is set. The left 56% is ruled paper holding a tag,
 * the version, a date line and the changelog wrapped to the paper; the right part is a card of
 * requirements and file facts with a button that copies the checksum. Without a release it only
 * centres one sentence, chosen by whether app.releaseError is empty. Both panels share one height:
 * the larger of the card's fixed need and the paper's line count, capped by the content.
 * drawFactRow advances a y held by the caller, so the card's rows stack without keeping their own
 * positions.
 */
#include "ui/screens/release_notes_tab.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "release/labels.h"
#include "release/versions.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/pixel_icons.h"
#include "ui/text.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/notes_paper.h"

namespace halcyon {
namespace {

const ButtonSpec kCopy{"Copy checksum", ButtonVariant::Secondary, ButtonSize::Small, PixelIcon::Copy, true, true};

// If formatDate yields an empty string, only "<channel> release" is shown. Otherwise the line
// reads "Published <date> · <channel> release".
std::string dateLine(const Release& release) {
    const std::string date = formatDate(release.publishedAt);
    const std::string channel = channelLabel(release.channel) + " release";
    return date.empty() ? channel : "Published " + date + " \u00B7 " + channel;
}

void drawNoRelease(const App& app, const UiContext& ui, Rect content) {
    const std::string_view text = app.releaseError.empty()
                                      ? "The release notes appear as soon as the latest version is found."
                                      : "The release notes come with the release list, which couldn't be read.";
    const TextStyle style = ui.style(NotoRegular, 15, 0, Palette::TextMuted);
    // Centred horizontally by the sentence's measured width, and vertically in a 22-px band around
    // the content's middle.
    drawTextInBand(ui.draw, style, ImVec2(centred((content.x0 + content.x1) * 0.5f, measureText(style, text)),
                                          std::round((content.y0 + content.y1) * 0.5f - ui.px(11))),
                   ui.px(22), text);
}

void drawPaperText(const UiContext& ui, Rect paper, const Release& release,
                   const std::vector<std::string_view>& notes, const TextStyle& notesStyle) {
    const float lineSpacing = ui.px(32);
    const float x = paper.x0 + ui.px(48);
    const float top = paper.y0 + ui.px(32);
    ui.draw->PushClipRect(ImVec2(paper.x0, paper.y0), ImVec2(paper.x1, paper.y1), true);

    // The tag: a dashed box with the notebook and its name.
    const TextStyle tagStyle = ui.style(NotoBold, 12, 0.08f, Palette::Stone);
    constexpr std::string_view kTag = "RELEASE NOTES";
    const float pixel = ui.line(1);
    // Tag width is 12 px padding, the icon, an 8-px gap, the label and 12 px padding, rounded to
    // whole pixels.
    const float tagWidth =
        std::round(ui.px(12) + kPixelIconCells * pixel + ui.px(8) + measureText(tagStyle, kTag) + ui.px(12));
    const Rect tag{x, top, x + tagWidth, top + lineSpacing};
    fillRect(ui.draw, tag, Palette::Paper);
    drawDashedBorder(ui.draw, tag, Palette::Stone, ui.line(2), ui.px(6));
    const float iconX = tag.x0 + ui.px(12);
    drawPixelIcon(ui.draw, PixelIcon::Notebook,
                  ImVec2(iconX, centred((tag.y0 + tag.y1) * 0.5f, kPixelIconCells * pixel)), pixel, Palette::Stone,
                  Palette::Stone);
    drawTextInBand(ui.draw, tagStyle, ImVec2(iconX + kPixelIconCells * pixel + ui.px(8), tag.y0), lineSpacing, kTag);

    drawTextInBand(ui.draw, ui.displayStyle(3, Palette::PaperInk), ImVec2(x, top + 2 * lineSpacing), lineSpacing,
                   "HALCYON " + displayVersion(release.version));
    drawTextInBand(ui.draw, ui.style(NotoRegular, 15, 0, Palette::Stone), ImVec2(x, top + 3 * lineSpacing),
                   lineSpacing, dateLine(release));
    float y = top + 5 * lineSpacing;
    for (std::string_view line : notes) {
        drawTextInBand(ui.draw, notesStyle, ImVec2(x, y), lineSpacing, line);
        y += lineSpacing;
    }
    ui.draw->PopClipRect();
}

// Sums exactly the vertical steps drawRequirementsCard takes: padding, heading, three fact rows,
// an 8-px gap, the rule, a heading, two fact rows, the SHA label, two digit lines and a gap, the
// button, and padding. Any change to the card's layout needs the same change here, or the card
// outgrows the panel height.
float cardNeed(const UiContext& ui) {
    return ui.px(24) + ui.px(28) + 3 * ui.px(28) + ui.px(8) + ui.line(2) + ui.px(20) + ui.px(28) + 2 * ui.px(28) +
           ui.px(24) + 2 * ui.px(20) + ui.px(12) + buttonSize(ui, kCopy).y + ui.px(24);
}

void drawRequirementsCard(App& app, const UiContext& ui, Rect r, double now) {
    // Dereferences app.release unchecked. drawNotesTab calls this only after returning early when
    // there is no release.
    const Release& release = *app.release;
    card(ui, r);
    const float x = r.x0 + ui.px(24);
    const float width = r.width() - ui.px(48);
    const TextStyle heading = ui.style(NotoBold, 12, 0.08f, Palette::TextMuted);
    float y = r.y0 + ui.px(24);

    drawTextInBand(ui.draw, heading, ImVec2(x, y), ui.px(18), "WHAT YOU NEED");
    y += ui.px(28);
    drawFactRow(ui, x, y, width, "Minecraft", "Java Edition " + release.minecraft);
    drawFactRow(ui, x, y, width, loaderLabel(release.loader) + " Loader", requirementLabel(release.loaderRequirement));
    drawFactRow(ui, x, y, width, "Java", requirementLabel(release.javaRequirement));
    y += ui.px(8);
    fillRect(ui.draw, Rect{x, y, x + width, y + ui.line(2)}, Palette::Raised);
    y += ui.line(2) + ui.px(20);

    drawTextInBand(ui.draw, heading, ImVec2(x, y), ui.px(18), "THE FILE");
    y += ui.px(28);
    drawFactRow(ui, x, y, width, "File", release.fileName);
    drawFactRow(ui, x, y, width, "Size", formatSize(release.sizeBytes));
    drawTextInBand(ui.draw, ui.style(NotoRegular, 14, 0, Palette::TextMuted), ImVec2(x, y), ui.px(22), "SHA-256");
    y += ui.px(24);
    // The checksum is drawn only when it has at least 64 characters, as four 16-character groups
    // on two lines. The space for those lines is reserved below either way.
    if (release.sha256.size() >= 64) {
        const TextStyle digits = ui.style(NotoRegular, 13, 0, Palette::Text);
        const std::string_view sha = release.sha256;
        drawTextInBand(ui.draw, digits, ImVec2(x, y), ui.px(20),
                       std::string(sha.substr(0, 16)) + " " + std::string(sha.substr(16, 16)));
        drawTextInBand(ui.draw, digits, ImVec2(x, y + ui.px(20)), ui.px(20),
                       std::string(sha.substr(32, 16)) + " " + std::string(sha.substr(48, 16)));
    }
    y += 2 * ui.px(20) + ui.px(12);

    // Copies the full sha256 string and stamps the time. The "Copied" mark then shows while less
    // than kChecksumFeedbackSeconds have passed; a negative stamp means nothing was copied yet.
    if (button(ui, "##copy-sha", ImVec2(x, y), kCopy)) {
        app.host.copyToClipboard(release.sha256);
        app.checksumCopiedAt = now;
    }
    if (app.checksumCopiedAt >= 0 && now - app.checksumCopiedAt < kChecksumFeedbackSeconds) {
        const ImVec2 size = buttonSize(ui, kCopy);
        const float middle = y + size.y * 0.5f;
        const float pixel = ui.line(1);
        const float iconX = x + size.x + ui.px(16);
        drawPixelIcon(ui.draw, PixelIcon::Check, ImVec2(iconX, centred(middle, kPixelIconCells * pixel)), pixel,
                      Palette::Green, Palette::Green);
        drawTextInBand(ui.draw, ui.style(NotoBold, 14, 0, Palette::Green),
                       ImVec2(iconX + kPixelIconCells * pixel + ui.px(8), centred(middle, ui.px(22))), ui.px(22),
                       "Copied");
    }
}

}  // namespace

// Values start 116 px to the right of their key and are middle-shortened to the width that
// remains.
void drawFactRow(const UiContext& ui, float x, float& y, float width, std::string_view key, std::string_view value) {
    drawTextInBand(ui.draw, ui.style(NotoRegular, 14, 0, Palette::TextMuted), ImVec2(x, y), ui.px(22), key);
    const TextStyle valueStyle = ui.style(NotoBold, 15, 0, Palette::Text);
    drawTextInBand(ui.draw, valueStyle, ImVec2(x + ui.px(116), y), ui.px(22),
                   fitMiddle(valueStyle, value, width - ui.px(116)));
    y += ui.px(28);
}

void drawNotesTab(App& app, const UiContext& ui, Rect content, double now) {
    fillRect(ui.draw, content, Palette::Surface);
    if (!app.release) {
        drawNoRelease(app, ui, content);
        return;
    }
    const float margin = ui.px(40);
    const float left = content.x0 + margin;
    const float top = content.y0 + margin;
    const float right = content.x1 - margin;
    const float bottom = content.y1 - margin;
    // The paper takes 56% of the width between the margins; for example, 1000 px between the
    // margins gives a 560-px paper.
    const float paperWidth = std::round(0.56f * (right - left));

    const TextStyle notesStyle = ui.style(NotoRegular, 17, 0, Palette::PaperInk);
    const std::vector<std::string_view> notes =
        wrapLines(notesStyle, app.release->changelog, paperWidth - ui.px(48) - ui.px(32));
    // Counts the notes plus the seven other grid lines (tag, gap, title, date, gap and bottom
    // space). For example, 10 wrapped notes need 17 lines, 544 px when px(32) is 32.
    const float paperNeed = float(notes.size() + 7) * ui.px(32);
    // The taller of the card and the paper wins, capped at the space between the margins minus 8
    // px. A changelog longer than that is clipped inside the paper.
    const float height = std::min(std::max(cardNeed(ui), paperNeed), bottom - top - ui.px(8));

    const Rect paper{left, top, left + paperWidth, top + height};
    notesPaper(ui, paper, ui.px(32));
    drawPaperText(ui, paper, *app.release, notes, notesStyle);
    // The card gets the rest of the width after a 32-px gap, at the same top and height as the
    // paper.
    drawRequirementsCard(app, ui, Rect{left + paperWidth + ui.px(32), top, right, top + height}, now);
}

}  // namespace halcyon
