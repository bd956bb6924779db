// One install as its owner sees it: a real job or a timed preview.
#pragma once

#include <vector>

#include "install/install_types.h"

namespace halcyon {

class InstallRun {
public:
    virtual ~InstallRun() = default;
    // Lets a run driven by time move on; now is the owner's clock in seconds.
    virtual void advance(double now) = 0;
    virtual InstallProgress snapshot() = 0;
    // Asks the run to stop; returns at once and never undoes anything.
    virtual void cancel() = 0;
};

// Share of the total weight done: Complete steps whole, the Active one by
// activeFraction. 0 without steps or positive total; clamped to 0..1.
float weightedProgress(const std::vector<InstallStep>& steps, float activeFraction);

}  // namespace halcyon
