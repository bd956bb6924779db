/*
 * Checks weightedProgress: the summed weight of completed steps, plus the active step's weight
 * times its fraction, divided by the total weight of all steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/install_run.h"

namespace halcyon {
namespace {

std::vector<InstallStep> steps(const std::vector<std::pair<double, StepState>>& items) {
    std::vector<InstallStep> out;
    for (const auto& [weight, state] : items) {
        InstallStep step;
        step.weight = weight;
        step.state = state;
        out.push_back(step);
    }
    return out;
}

// For example, a completed step of weight 1 plus half of an active step of weight 3 gives (1 +
// 1.5)/4 = 0.625. A total of zero or less gives 0, and the active fraction is clamped to [0, 1],
// so 3.0 on weight 1 gives (1 + 1)/2 = 1.
TEST(WeightedProgress, ShareOfTheTotalWeight) {
    using S = StepState;
    struct Case {
        const char* label;
        std::vector<std::pair<double, StepState>> items;
        float active;
        float expected;
    };
    const std::vector<Case> cases = {
        {"no steps", {}, 0.5f, 0.0f},
        {"all pending", {{1.0, S::Pending}, {3.0, S::Pending}}, 0.9f, 0.0f},
        {"first active, half way", {{1.0, S::Active}, {3.0, S::Pending}}, 0.5f, 0.125f},
        {"first done, second half way", {{1.0, S::Complete}, {3.0, S::Active}}, 0.5f, 0.625f},
        {"failed step keeps its part", {{0.8, S::Complete}, {2.6, S::Active}, {0.6, S::Pending}}, 0.25f,
         static_cast<float>((0.8 + 0.65) / 4.0)},
        {"all complete", {{0.8, S::Complete}, {2.6, S::Complete}, {0.7, S::Complete}}, 0.0f, 1.0f},
        {"zero total", {{0.0, S::Complete}, {0.0, S::Active}}, 1.0f, 0.0f},
        {"negative total", {{-1.0, S::Complete}}, 1.0f, 0.0f},
        {"active fraction above one is clamped", {{1.0, S::Complete}, {1.0, S::Active}}, 3.0f, 1.0f},
        {"negative active fraction is clamped", {{1.0, S::Active}}, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FLOAT_EQ(weightedProgress(steps(c.items), c.active), c.expected);
    }
}

}  // namespace
}  // namespace halcyon
