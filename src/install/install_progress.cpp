/*
 * Combines step weights into one 0..1 value; weights 2, 3 and 5 with the first Complete and the
 * second Active at 0.5 give (2 + 1.5) / 10 = 0.35.
 */
#include <algorithm>

#include "install/install_run.h"

namespace halcyon {

float weightedProgress(const std::vector<InstallStep>& steps, float activeFraction) {
    double total = 0.0;
    double done = 0.0;
    for (const InstallStep& step : steps) {
        total += step.weight;
        if (step.state == StepState::Complete) {
            done += step.weight;
        } else if (step.state == StepState::Active) {
            done += static_cast<double>(activeFraction) * step.weight;
        }
    }
    // Also catches a NaN or negative total.
    if (steps.empty() || !(total > 0.0)) return 0.0f;
    return static_cast<float>(std::clamp(done / total, 0.0, 1.0));
}

}  // namespace halcyon
