// Buttons on the offscreen renderer: faces, bevels and shadow of each look,
// how the face moves under the mouse, and the keyboard focus ring.
#include <gtest/gtest.h>
#include <imgui.h>

#include "support/window/offscreen_picture.h"
#include "ui/borders.h"
#include "ui/palette.h"
#include "ui/widgets/button.h"

namespace halcyon::test {
namespace {

const std::uint32_t kPaper = rgbOf(Palette::Paper);

using Buttons = OffscreenSuite;

// Paper behind everything, so that the Base outline shows.
void paper(const UiContext& ui) { fillRect(ui.draw, Rect{0, 0, 1000, 640}, Palette::Paper); }

void mouseAway() {
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    ImGui::GetIO().AddMousePosEvent(-FLT_MAX, -FLT_MAX);
}

// A Medium button without label at (100, 100), 200 x 52 at scale 1.
struct Frame {
    Picture picture;
    bool pressed = false;
};
Frame drawButton(Host& host, const ButtonSpec& spec) {
    Frame frame;
    frame.picture = renderPicture(host, [&](const UiContext& ui) {
        paper(ui);
        frame.pressed = button(ui, "##probe", ImVec2(100, 100), spec, ImVec2(200, 52));
    });
    return frame;
}

TEST_F(Buttons, EachLookHasItsFaceBevelShadowAndLabelColour) {
    struct Case {
        const char* name;
        ButtonVariant variant;
        bool enabled;
        ImU32 face, highlight, shade, label;
    };
    const Case cases[] = {
        {"primary", ButtonVariant::Primary, true, Palette::Copper, Palette::Amber, Palette::CopperDark, Palette::Base},
        {"secondary", ButtonVariant::Secondary, true, Palette::Raised, Palette::Edge, Palette::Surface, Palette::Text},
        {"disabled primary", ButtonVariant::Primary, false, Palette::Raised, Palette::Edge, Palette::Surface, Palette::TextMuted},
        {"disabled secondary", ButtonVariant::Secondary, false, Palette::Raised, Palette::Edge, Palette::Surface, Palette::TextMuted},
    };
    mouseAway();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ButtonSpec spec{"Install", c.variant, ButtonSize::Medium, PixelIcon::Download, true, c.enabled};
        const Picture p = drawButton(*host, spec).picture;
        // Outline line(2) in Base, then the face from 102 to 298 x 102 to 150.
        EXPECT_EQ(p.rgb(100, 120), rgbOf(Palette::Base));
        EXPECT_EQ(p.rgb(101, 151), rgbOf(Palette::Base));
        // Highlight line(4) at the top of the face, shade line(4) + line(1) at its bottom.
        for (int y = 102; y < 106; ++y) EXPECT_EQ(p.rgb(105, y), rgbOf(c.highlight)) << y;
        EXPECT_EQ(p.rgb(105, 106), rgbOf(c.face));
        EXPECT_EQ(p.rgb(105, 144), rgbOf(c.face));
        for (int y = 145; y < 150; ++y) EXPECT_EQ(p.rgb(105, y), rgbOf(c.shade)) << y;
        // The shadow: the face moved down by px(4), in Deep.
        for (int y = 152; y < 156; ++y) EXPECT_EQ(p.rgb(150, y), rgbOf(Palette::Deep)) << y;
        EXPECT_EQ(p.rgb(150, 156), kPaper);
        // Label and icon are in the label colour, nothing in the other labels' colours.
        EXPECT_GT(p.count(102, 106, 298, 145, rgbOf(c.label)), 100);
        for (const ImU32 other : {Palette::Text, Palette::TextMuted}) {
            if (other == c.label) continue;
            EXPECT_EQ(p.count(102, 106, 298, 145, rgbOf(other)), 0);
        }
    }
}

TEST_F(Buttons, NaturalSizeHoldsLabelIconAndMarginsPerSize) {
    const Picture p = renderPicture(*host, [](const UiContext& ui) {
        paper(ui);
        const ButtonSpec plain{"Back", ButtonVariant::Secondary, ButtonSize::Small, PixelIcon::ArrowLeft, false, true};
        ButtonSpec icon = plain;
        icon.hasIcon = true;
        const ImVec2 a = buttonSize(ui, plain);
        const ImVec2 b = buttonSize(ui, icon);
        // Small: the icon is 12 pixels of line(1) and the gap px(8).
        EXPECT_EQ(b.x - a.x, 20);
        EXPECT_EQ(a.y, 44);
        ButtonSpec large = icon;
        large.size = ButtonSize::Large;
        EXPECT_EQ(buttonSize(ui, large).y, 60);
        button(ui, "##natural", ImVec2(100, 100), icon, ImVec2(0, 300));
    });
    // Drawn at its natural height despite the requested 300.
    EXPECT_EQ(p.rgb(100, 143), rgbOf(Palette::Base));
    EXPECT_EQ(p.rgb(110, 147), rgbOf(Palette::Deep));
    EXPECT_EQ(p.rgb(110, 148), kPaper);
}

TEST_F(Buttons, FaceRisesUnderTheMouseSinksWhileHeldAndPressesOnRelease) {
    const ButtonSpec spec{"", ButtonVariant::Primary, ButtonSize::Medium, PixelIcon::Download, false, true};
    ImGuiIO& io = ImGui::GetIO();
    mouseAway();
    drawButton(*host, spec);

    io.AddMousePosEvent(200, 125);
    Frame hover = drawButton(*host, spec);
    drawButton(*host, spec);
    hover = drawButton(*host, spec);
    // Lifted by line(1): outline from 99, highlight from 101; shadow px(5) below the face.
    EXPECT_EQ(hover.picture.rgb(150, 99), rgbOf(Palette::Base));
    EXPECT_EQ(hover.picture.rgb(150, 101), rgbOf(Palette::Amber));
    EXPECT_EQ(hover.picture.rgb(150, 155), rgbOf(Palette::Deep));
    EXPECT_EQ(hover.picture.rgb(150, 156), kPaper);
    // The sheen lightens the face.
    EXPECT_NE(hover.picture.rgb(150, 125), rgbOf(Palette::Copper));
    EXPECT_FALSE(hover.pressed);

    io.AddMouseButtonEvent(0, true);
    const Frame held = drawButton(*host, spec);
    // Pushed down px(3): outline from 103, a px(3) shade band at the top of the face, a one-pixel shadow.
    EXPECT_EQ(held.picture.rgb(150, 102), kPaper);
    EXPECT_EQ(held.picture.rgb(150, 103), rgbOf(Palette::Base));
    for (int y = 105; y < 108; ++y) EXPECT_EQ(held.picture.rgb(150, y), rgbOf(Palette::CopperDark)) << y;
    EXPECT_EQ(held.picture.rgb(150, 125), rgbOf(Palette::Copper));
    EXPECT_EQ(held.picture.rgb(150, 154), rgbOf(Palette::Base));
    EXPECT_EQ(held.picture.rgb(150, 155), rgbOf(Palette::Deep));
    EXPECT_EQ(held.picture.rgb(150, 156), kPaper);
    EXPECT_FALSE(held.pressed);

    io.AddMouseButtonEvent(0, false);
    EXPECT_TRUE(drawButton(*host, spec).pressed);
    mouseAway();
}

TEST_F(Buttons, DisabledButtonIgnoresMouseAndKeyboard) {
    const ButtonSpec spec{"", ButtonVariant::Primary, ButtonSize::Medium, PixelIcon::Download, false, false};
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(200, 125);
    drawButton(*host, spec);
    io.AddMouseButtonEvent(0, true);
    const Frame held = drawButton(*host, spec);
    io.AddMouseButtonEvent(0, false);
    const Frame released = drawButton(*host, spec);
    for (const Frame* frame : {&held, &released}) {
        EXPECT_FALSE(frame->pressed);
        // Resting: outline at 100, no sheen on the Raised face.
        EXPECT_EQ(frame->picture.rgb(150, 99), kPaper);
        EXPECT_EQ(frame->picture.rgb(150, 100), rgbOf(Palette::Base));
        EXPECT_EQ(frame->picture.rgb(150, 125), rgbOf(Palette::Raised));
    }
    EXPECT_NE(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    mouseAway();
}

TEST_F(Buttons, TabSkipsTheDisabledButtonRingsTheNextAndEnterPressesIt) {
    const ButtonSpec off{"", ButtonVariant::Primary, ButtonSize::Medium, PixelIcon::Download, false, false};
    const ButtonSpec on{"", ButtonVariant::Secondary, ButtonSize::Medium, PixelIcon::Download, false, true};
    mouseAway();
    bool pressed = false;
    auto frame = [&] {
        return renderPicture(*host, [&](const UiContext& ui) {
            paper(ui);
            button(ui, "##off", ImVec2(100, 100), off, ImVec2(200, 52));
            pressed = button(ui, "##on", ImVec2(400, 100), on, ImVec2(200, 52)) || pressed;
        });
    };
    frame();
    auto key = [&](ImGuiKey k) {
        ImGui::GetIO().AddKeyEvent(k, true);
        frame();
        ImGui::GetIO().AddKeyEvent(k, false);
        return frame();
    };
    const Picture p = key(ImGuiKey_Tab);
    // The ring: line(3) thick, px(5) + line(3) outside the face, around the enabled button only.
    const int o = 8;
    EXPECT_EQ(p.rgb(500, 100 - o), rgbOf(Palette::Amber));
    EXPECT_EQ(p.rgb(500, 100 - o + 2), rgbOf(Palette::Amber));
    EXPECT_EQ(p.rgb(500, 100 - o + 3), kPaper);
    EXPECT_EQ(p.rgb(400 - o, 125), rgbOf(Palette::Amber));
    EXPECT_EQ(p.rgb(600 + o - 1, 125), rgbOf(Palette::Amber));
    EXPECT_EQ(p.rgb(500, 152 + o - 1), rgbOf(Palette::Amber));
    EXPECT_EQ(p.count(80, 80, 320, 180, rgbOf(Palette::Amber)), 0);
    EXPECT_FALSE(pressed);
    key(ImGuiKey_Enter);
    EXPECT_TRUE(pressed);
}

}  // namespace
}  // namespace halcyon::test
