// An install that changes nothing: walks the plan on the owner's clock, each
// step lasting its weight in seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/install_run.h"

namespace halcyon {

class PreviewInstall final : public InstallRun {
public:
    PreviewInstall(std::vector<InstallStep> steps, std::uint64_t sizeBytes, std::string versionLabel,
                   double startTime);

    void advance(double now) override;
    InstallProgress snapshot() override;
    void cancel() override {}

private:
    void layOut(double elapsed);

    std::vector<InstallStep> steps;
    std::uint64_t sizeBytes = 0;
    std::string versionLabel;
    double startTime = 0.0;
    float stepFraction = 0.0f;
    bool finished = false;
};

}  // namespace halcyon
