// Check boxes, choice rows, header tabs and links on the offscreen renderer:
// their marks and outlines in each state, and where their focus rings go.
#include <gtest/gtest.h>
#include <imgui.h>

#include "support/window/offscreen_picture.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/widgets/checkbox.h"
#include "ui/widgets/choice_row.h"
#include "ui/widgets/link.h"
#include "ui/widgets/tab.h"

namespace halcyon::test {
namespace {

using Controls = OffscreenSuite;

const std::uint32_t kAmber = rgbOf(Palette::Amber);
const std::uint32_t kPaper = rgbOf(Palette::Paper);

void paper(const UiContext& ui) { fillRect(ui.draw, Rect{0, 0, 1000, 640}, Palette::Paper); }

void mouse(float x, float y) { ImGui::GetIO().AddMousePosEvent(x, y); }
void mouseAway() {
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    mouse(-FLT_MAX, -FLT_MAX);
}

// A click: down in one frame, up in the next.
template <typename Draw>
Picture click(Host& host, Draw draw) {
    ImGui::GetIO().AddMouseButtonEvent(0, true);
    renderPicture(host, draw);
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    return renderPicture(host, draw);
}

// The key seen pressed in one frame and released in the next.
template <typename Draw>
Picture key(Host& host, ImGuiKey k, Draw draw) {
    ImGui::GetIO().AddKeyEvent(k, true);
    renderPicture(host, draw);
    ImGui::GetIO().AddKeyEvent(k, false);
    return renderPicture(host, draw);
}

TEST_F(Controls, CheckboxTicksOnAClickOnItsTitleAndRingsOnlyItsBox) {
    bool value = false;
    float height = 0;
    auto draw = [&](const UiContext& ui) {
        paper(ui);
        height = checkbox(ui, "##box", ImVec2(100, 100), 400, "Add a HALCYON installation", value);
    };
    mouseAway();
    const Picture off = renderPicture(*host, draw);
    EXPECT_EQ(height, 24);
    // Unticked: Mute outline line(2), Base inside, a line(3) Deep band at the inner top.
    EXPECT_EQ(off.rgb(100, 112), rgbOf(Palette::Mute));
    EXPECT_EQ(off.rgb(112, 102), rgbOf(Palette::Deep));
    EXPECT_EQ(off.rgb(112, 104), rgbOf(Palette::Deep));
    EXPECT_EQ(off.rgb(112, 105), rgbOf(Palette::Base));
    EXPECT_GT(off.count(140, 100, 400, 124, rgbOf(Palette::Text)), 50);  // the title

    mouse(300, 112);  // on the title, far from the box
    const Picture hovered = renderPicture(*host, draw);
    EXPECT_EQ(hovered.rgb(100, 112), kAmber);
    const Picture on = click(*host, draw);
    EXPECT_TRUE(value);
    // Ticked: Base outline, Copper inside, Amber and CopperDark bands, the Check in Base.
    EXPECT_EQ(on.rgb(100, 112), rgbOf(Palette::Base));
    EXPECT_EQ(on.rgb(103, 102), kAmber);
    EXPECT_EQ(on.rgb(103, 121), rgbOf(Palette::CopperDark));
    EXPECT_EQ(on.rgb(103, 112), rgbOf(Palette::Copper));
    EXPECT_GT(on.count(106, 106, 118, 118, rgbOf(Palette::Base)), 20);

    mouseAway();
    const Picture ring = key(*host, ImGuiKey_Tab, draw);
    // Around the box only: px(3) + line(3) outside it.
    EXPECT_EQ(ring.rgb(112, 94), kAmber);
    EXPECT_EQ(ring.rgb(94, 112), kAmber);
    EXPECT_EQ(ring.rgb(129, 112), kAmber);
    EXPECT_EQ(ring.rgb(130, 112), kPaper);
    EXPECT_EQ(ring.count(131, 90, 520, 140, kAmber), 0);
    key(*host, ImGuiKey_Space, draw);
    EXPECT_FALSE(value);
}

TEST_F(Controls, ChoiceRowShowsSelectionHoverAndItsRadioMark) {
    bool selected = false;
    bool pressed = false;
    auto draw = [&](const UiContext& ui) {
        paper(ui);
        pressed = choiceRow(ui, "##row", Rect{100, 100, 500, 160}, selected) || pressed;
    };
    mouseAway();
    const Picture rest = renderPicture(*host, draw);
    EXPECT_EQ(rest.rgb(101, 130), rgbOf(Palette::Raised));  // outline
    EXPECT_EQ(rest.rgb(300, 130), rgbOf(Palette::Base));    // fill
    EXPECT_EQ(rest.rgb(116, 130), rgbOf(Palette::Mute));    // radio mark at x0 + px(16), centred: 118 to 142
    EXPECT_EQ(rest.rgb(130, 119), rgbOf(Palette::Mute));
    EXPECT_EQ(rest.rgb(130, 120), rgbOf(Palette::Deep));

    mouse(300, 130);
    const Picture hover = renderPicture(*host, draw);
    EXPECT_EQ(hover.rgb(101, 130), rgbOf(Palette::Edge));
    EXPECT_EQ(hover.rgb(116, 130), kAmber);
    EXPECT_NE(hover.rgb(300, 130), rgbOf(Palette::Base));  // the sheen

    click(*host, draw);
    EXPECT_TRUE(pressed);
    selected = true;
    mouseAway();
    const Picture chosen = renderPicture(*host, draw);
    EXPECT_EQ(chosen.rgb(101, 130), kAmber);
    EXPECT_EQ(chosen.rgb(300, 130), rgbOf(Palette::Raised));
    EXPECT_EQ(chosen.rgb(116, 130), rgbOf(Palette::Base));
    EXPECT_EQ(chosen.rgb(118, 121), kAmber);
    EXPECT_EQ(chosen.rgb(118, 139), rgbOf(Palette::CopperDark));
    EXPECT_EQ(chosen.rgb(118, 130), rgbOf(Palette::Copper));
    // The dot: px(8) square in the middle of the mark.
    EXPECT_EQ(chosen.count(124, 124, 136, 136, rgbOf(Palette::Base)), 64);

    const Picture ring = key(*host, ImGuiKey_Tab, draw);
    EXPECT_EQ(ring.rgb(300, 94), kAmber);
    EXPECT_EQ(ring.rgb(300, 96), kAmber);
    EXPECT_EQ(ring.rgb(300, 97), rgbOf(Palette::Paper));
    EXPECT_EQ(ring.rgb(505, 130), kAmber);
}

TEST_F(Controls, TabsUnderlineTheSelectedGreyWhenDisabledAndRingInsideTheirRectangle) {
    bool enabled = true;
    bool pressed = false;
    auto draw = [&](const UiContext& ui) {
        paper(ui);
        tab(ui, "##a", Rect{100, 100, 250, 161}, "Install", enabled, enabled);
        pressed = tab(ui, "##b", Rect{250, 100, 400, 161}, "Options", false, enabled) || pressed;
    };
    mouseAway();
    const Picture p = renderPicture(*host, draw);
    // Underline px(4) high, its bottom px(2) above y1, from x0 + px(12) to x1 - px(12).
    EXPECT_EQ(p.rgb(175, 155), kAmber);
    EXPECT_EQ(p.rgb(175, 156), rgbOf(Palette::Copper));
    EXPECT_EQ(p.rgb(175, 157), rgbOf(Palette::Copper));
    EXPECT_EQ(p.rgb(175, 158), rgbOf(Palette::CopperDark));
    EXPECT_EQ(p.rgb(175, 159), kPaper);
    EXPECT_EQ(p.rgb(111, 156), kPaper);
    EXPECT_EQ(p.rgb(112, 156), rgbOf(Palette::Copper));
    EXPECT_EQ(p.rgb(237, 156), rgbOf(Palette::Copper));
    EXPECT_EQ(p.rgb(238, 156), kPaper);
    EXPECT_EQ(p.count(250, 100, 400, 161, rgbOf(Palette::Copper)), 0);
    EXPECT_GT(p.count(250, 100, 400, 161, rgbOf(Palette::Text)), 20);
    EXPECT_GT(p.count(100, 100, 250, 150, kAmber), 20);  // the selected label

    mouse(325, 130);
    click(*host, draw);
    EXPECT_TRUE(pressed);

    mouseAway();
    const Picture ring = key(*host, ImGuiKey_Tab, draw);
    // Gap 0 around the rectangle inset by line(3): the ring is the rectangle's own edge, on one tab only.
    const int x0 = ring.rgb(101, 130) == kAmber ? 100 : 250;
    EXPECT_NE(ring.rgb(101, 130), ring.rgb(251, 130));
    EXPECT_EQ(ring.rgb(x0 + 75, 100), kAmber);
    EXPECT_EQ(ring.rgb(x0 + 75, 102), kAmber);
    EXPECT_EQ(ring.rgb(x0, 130), kAmber);
    EXPECT_EQ(ring.rgb(x0 + 149, 130), kAmber);
    EXPECT_EQ(ring.rgb(x0 + 75, 160), kAmber);
    EXPECT_EQ(ring.rgb(x0 + 75, 99), kPaper);

    enabled = false;
    pressed = false;
    mouse(325, 130);
    const Picture grey = click(*host, draw);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(grey.count(100, 100, 400, 161, rgbOf(Palette::Text)), 0);
    EXPECT_EQ(grey.count(100, 90, 400, 170, kAmber), 0);
    mouseAway();
}

TEST_F(Controls, LinkIsUnderlinedInAmberAndInTextWhenHovered) {
    bool pressed = false;
    float width = 0;
    auto draw = [&](const UiContext& ui) {
        paper(ui);
        width = linkWidth(ui, "Try again");
        pressed = link(ui, "##link", ImVec2(100, 100), 21, "Try again") || pressed;
    };
    mouseAway();
    const Picture p = renderPicture(*host, draw);
    // Underline top at (100 + 121) / 2 + 6 + 3 rounded = 120, line(2) high, as wide as the label.
    const int x1 = 100 + int(width);
    EXPECT_EQ(p.rgb(100, 119) == kAmber, false);
    EXPECT_EQ(p.rgb(100, 120), kAmber);
    EXPECT_EQ(p.rgb(x1 - 1, 121), kAmber);
    EXPECT_EQ(p.rgb(x1, 121), kPaper);
    EXPECT_EQ(p.rgb(100, 122), kPaper);

    mouse(110, 110);
    const Picture hover = renderPicture(*host, draw);
    EXPECT_EQ(hover.rgb(100, 120), rgbOf(Palette::Text));
    click(*host, draw);
    EXPECT_TRUE(pressed);

    mouseAway();
    const Picture ring = key(*host, ImGuiKey_Tab, draw);
    EXPECT_EQ(ring.rgb(110, 94), kAmber);
    EXPECT_EQ(ring.rgb(x1 + 5, 110), kAmber);
    EXPECT_EQ(ring.rgb(x1 + 6, 110), kPaper);
}

}  // namespace
}  // namespace halcyon::test
