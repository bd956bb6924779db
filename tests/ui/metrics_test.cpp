// The metric rule at the scales the window meets.
#include <gtest/gtest.h>

#include "ui/metrics.h"

namespace halcyon {
namespace {

struct MetricCase {
    float scale;
    float px1, line1, px3, line3, px5, pixelText1, pixelText3;
};

class Metrics : public testing::TestWithParam<MetricCase> {};

TEST_P(Metrics, RoundsHalvesAwayFromZeroAndKeepsLines) {
    const MetricCase& c = GetParam();
    EXPECT_EQ(px(1, c.scale), c.px1);
    EXPECT_EQ(line(1, c.scale), c.line1);
    EXPECT_EQ(px(3, c.scale), c.px3);
    EXPECT_EQ(line(3, c.scale), c.line3);
    EXPECT_EQ(px(5, c.scale), c.px5);
    EXPECT_EQ(pixelTextSize(1, c.scale), c.pixelText1);
    EXPECT_EQ(pixelTextSize(3, c.scale), c.pixelText3);
}

INSTANTIATE_TEST_SUITE_P(Scales, Metrics,
                         testing::Values(
                             // A line never vanishes, though px(1) does; pixel text never goes below 11.
                             MetricCase{0.4f, 0, 1, 1, 1, 2, 11, 11},
                             // Halves go away from zero: 0.5 -> 1, 1.5 -> 2, 2.5 -> 3.
                             MetricCase{0.5f, 1, 1, 2, 2, 3, 11, 22}, MetricCase{0.75f, 1, 1, 2, 2, 4, 11, 22},
                             MetricCase{1.0f, 1, 1, 3, 3, 5, 11, 33}, MetricCase{2.0f, 2, 2, 6, 6, 10, 22, 66}));

TEST(Metrics, CentresOnWholePixels) {
    EXPECT_EQ(centred(100, 31), 85);  // 84.5 goes up
    EXPECT_EQ(centred(100, 30), 85);
    EXPECT_EQ(centred(10.2f, 4), 8);
}

}  // namespace
}  // namespace halcyon
