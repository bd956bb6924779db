/*
 * Plays back an install plan without doing any work. Each advance maps the owner's clock onto the
 * running sum of step weights, and snapshot turns that layout into step states, a fraction and a
 * status line.
 */
#include "install/preview_install.h"

#include <algorithm>

#include "release/labels.h"

namespace halcyon {

PreviewInstall::PreviewInstall(std::vector<InstallStep> steps, std::uint64_t sizeBytes, std::string versionLabel,
                               double startTime)
    : steps(std::move(steps)), sizeBytes(sizeBytes), versionLabel(std::move(versionLabel)), startTime(startTime) {
    // Lays the plan out at once, so a snapshot taken before the first advance already has its
    // states set.
    layOut(0.0);
}

void PreviewInstall::advance(double now) { layOut(now - startTime); }

void PreviewInstall::layOut(double elapsed) {
    double total = 0.0;
    for (const InstallStep& step : steps) total += step.weight;
    stepFraction = 0.0f;
    // NaN (a broken clock) counts as the start.
    const double x = elapsed > 0.0 ? std::min(elapsed, total) : 0.0;

    double start = 0.0;
    // With weights 1 and 2 at x = 1.5, the first step is Complete, and the second is Active with
    // stepFraction (1.5 - 1) / 2 = 0.25.
    for (InstallStep& step : steps) {
        const double end = start + step.weight;
        // A zero-weight step has end == start, so it is marked Complete here and never reaches the
        // division.
        if (x >= end) {
            step.state = StepState::Complete;
        } else if (x >= start) {
            step.state = StepState::Active;
            stepFraction = static_cast<float>((x - start) / step.weight);
        } else {
            step.state = StepState::Pending;
        }
        start = end;
    }
    finished = x >= total;
}

InstallProgress PreviewInstall::snapshot() {
    InstallProgress progress;
    progress.steps = steps;
    // Once finished, the fraction is forced to exactly 1 rather than relying on the weighted sum.
    progress.fraction = finished ? 1.0f : weightedProgress(steps, stepFraction);
    progress.finished = finished;
    progress.versionLabel = versionLabel;
    for (const InstallStep& step : steps) {
        if (step.state != StepState::Active) continue;
        if (step.showsBytes) {
            // Byte counts are scaled from the step's fraction, so halfway through a
            // 10,000,000-byte step shows 5,000,000 received.
            const auto received =
                static_cast<std::uint64_t>(static_cast<double>(stepFraction) * static_cast<double>(sizeBytes));
            progress.status = progressDetail(received, sizeBytes);
        } else {
            progress.status = step.detail;
        }
        break;
    }
    return progress;
}

}  // namespace halcyon
