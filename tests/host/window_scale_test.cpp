// The interface scale and window size on the displays players have.
#include <gtest/gtest.h>

#include "host/window_scale.h"

namespace halcyon {
namespace {

struct ScaleCase {
    std::string label;
    float scaleOverride;
    bool offscreen;
    DisplayFacts display;
    float scale;
    WindowSize size;  // forced, from the base size 1000 x 640
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.label; }

class WindowScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScale, PicksTheScaleAndTheSize) {
    const ScaleCase& c = GetParam();
    const float s = interfaceScale(c.scaleOverride, c.offscreen, c.display);
    EXPECT_FLOAT_EQ(s, c.scale);
    const WindowSize size = scaledWindowSize(s, true, 1000, 640, 0, 0, 1.0f, c.offscreen, c.display);
    EXPECT_EQ(size.width, c.size.width);
    EXPECT_EQ(size.height, c.size.height);
    EXPECT_EQ(size.minWidth, c.size.minWidth);
    EXPECT_EQ(size.minHeight, c.size.minHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowScale,
    testing::Values(
        // fit = min(728 x 0.9 / 580, 1366 x 0.95 / 860) = 1.13: the display's 1 stays.
        ScaleCase{"1366x768 with a task bar", 0, false, {1, 1, true, 1366, 728}, 1.0f, {1000, 640, 860, 580}},
        // 1280 is cut to 90 % of 1400.
        ScaleCase{"2560x1400 at scale 2", 0, false, {2, 1, true, 2560, 1400}, 2.0f, {2000, 1260, 1720, 1160}},
        // fit 0.62 is raised to 0.75, and the minimum wins over the 95 % x 90 % cap.
        ScaleCase{"tiny display", 0, false, {1, 1, true, 640, 400}, 0.75f, {645, 435, 645, 435}},
        ScaleCase{"--scale 3", 3, false, {1, 1, true, 1920, 1040}, 3.0f, {2580, 1740, 2580, 1740}},
        // A display that reports pixels at density 2 and scale 2 is scale 1 in window units.
        ScaleCase{"high density", 0, false, {2, 2, true, 1920, 1040}, 1.0f, {1000, 640, 860, 580}},
        ScaleCase{"unknown display", 0, false, {0, 0, false, 0, 0}, 1.0f, {1000, 640, 860, 580}},
        ScaleCase{"very dense display", 0, false, {6, 1, true, 8000, 6000}, 4.0f, {4000, 2560, 3440, 2320}},
        // Offscreen the display never shrinks or caps the picture.
        ScaleCase{"offscreen on a tiny display", 0, true, {1, 1, true, 640, 400}, 1.0f, {1000, 640, 860, 580}},
        ScaleCase{"offscreen at scale 2", 2, true, {1, 1, true, 640, 400}, 2.0f, {2000, 1280, 1720, 1160}}));

TEST(WindowScaleChange, KeepsTheSizeTheUserChoseInProportion) {
    const DisplayFacts display{2, 1, true, 2560, 1400};
    const WindowSize size = scaledWindowSize(2.0f, false, 1000, 640, 1200, 700, 1.0f, false, display);
    EXPECT_EQ(size.width, 2400);
    EXPECT_EQ(size.height, 1260);  // 1400 is cut to 90 % of the usable height
    // Halves round away from zero: 901 x 0.5 = 450.5.
    const WindowSize half = scaledWindowSize(0.75f, false, 1000, 640, 1201, 801, 1.5f, false, {});
    EXPECT_EQ(half.width, 645);   // 600.5 -> 601, below the minimum 645
    EXPECT_EQ(half.height, 435);  // 400.5 -> 401, below the minimum 435
    const WindowSize large = scaledWindowSize(1.0f, false, 1000, 640, 1801, 1201, 2.0f, true, {});
    EXPECT_EQ(large.width, 901);   // 900.5 -> 901
    EXPECT_EQ(large.height, 601);  // 600.5 -> 601
}

}  // namespace
}  // namespace halcyon
