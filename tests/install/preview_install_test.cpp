/*
 * Checks PreviewInstall, which plays back an install plan on a clock without doing any work. It is
 * built from a plan, the jar size, a version label and a start time, and advance(now) moves it
 * along. Each step stays active for its weight in seconds. snapshot then reports step states, a
 * fraction equal to elapsed time over the plan's total, and a status. The status is the active
 * step's detail, except during the download, where it counts bytes from the given size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/build_settings.h"
#include "install/install_plan.h"
#include "install/preview_install.h"

namespace halcyon {
namespace {

using S = StepState;
constexpr double kStart = 100.0;
// Matches the release's sizeBytes. The download status counts bytes toward this total.
constexpr std::uint64_t kSize = 21044144;

Release sampleRelease() {
    Release r;
    r.minecraft = "1.21.11";
    r.loader = "fabric";
    r.version = "1.0.3+build.7";
    r.fileName = "halcyon-1.0.3.jar";
    r.sizeBytes = kSize;
    r.sha256 = "65214215505694301d8ab0c1da9e8f1d0ed5ee8bd0a099733ba14f5770a46896";
    r.loaderRequirement = ">=0.16.5";
    return r;
}

// The Minecraft Launcher plan: 0.8, 2.6, 0.7, 1.4, 0.6, 0.6 seconds, 6.7 in all.
PreviewInstall minecraftPreview() {
    InstallDestination d;
    d.kind = LauncherKind::MinecraftLauncher;
    d.path = "/home/p/.minecraft";
    return PreviewInstall(buildInstallPlan(sampleRelease(), d, settings::releaseHost), kSize, "1.0.3", kStart);
}

struct Moment {
    const char* label;
    double now;
    std::vector<StepState> states;
    double fraction;
    std::string status;
    bool finished;
};

void PrintTo(const Moment& m, std::ostream* out) { *out << m.label; }

const std::string kListDetail = releaseListLabel(settings::releaseHost);

class PreviewLayout : public testing::TestWithParam<Moment> {};

TEST_P(PreviewLayout, AtTime) {
    const Moment& m = GetParam();
    PreviewInstall preview = minecraftPreview();
    preview.advance(m.now);
    const InstallProgress progress = preview.snapshot();

    std::vector<StepState> states;
    for (const InstallStep& step : progress.steps) states.push_back(step.state);
    EXPECT_EQ(states, m.states);
    EXPECT_NEAR(progress.fraction, m.fraction, 1e-5);
    EXPECT_EQ(progress.status, m.status);
    EXPECT_EQ(progress.finished, m.finished);
    EXPECT_FALSE(progress.failed);
    EXPECT_EQ(progress.message, "");
    EXPECT_EQ(progress.packagePath, "");
    EXPECT_FALSE(progress.packageOpened);
    EXPECT_EQ(progress.versionLabel, "1.0.3");
}

INSTANTIATE_TEST_SUITE_P(
    Preview, PreviewLayout,
    testing::Values(
        Moment{"at_start", kStart, {S::Active, S::Pending, S::Pending, S::Pending, S::Pending, S::Pending}, 0.0,
               kListDetail, false},
        Moment{"before_start", kStart - 50, {S::Active, S::Pending, S::Pending, S::Pending, S::Pending, S::Pending},
               0.0, kListDetail, false},
        Moment{"mid_first_step", kStart + 0.4,
               {S::Active, S::Pending, S::Pending, S::Pending, S::Pending, S::Pending}, 0.4 / 6.7, kListDetail, false},
        Moment{"early_download", kStart + 0.9,
               {S::Complete, S::Active, S::Pending, S::Pending, S::Pending, S::Pending}, 0.9 / 6.7,
               "809.4 KB of 21 MB", false},
        // 1.4 of the download's 2.6 seconds: 11331462 of 21044144 bytes.
        Moment{"mid_download", kStart + 2.2,
               {S::Complete, S::Active, S::Pending, S::Pending, S::Pending, S::Pending}, 2.2 / 6.7,
               "11.3 MB of 21 MB", false},
        Moment{"check", kStart + 3.5, {S::Complete, S::Complete, S::Active, S::Pending, S::Pending, S::Pending},
               3.5 / 6.7, "SHA-256 6521421550569430\xe2\x80\xa6", false},
        Moment{"loader", kStart + 4.5, {S::Complete, S::Complete, S::Complete, S::Active, S::Pending, S::Pending},
               4.5 / 6.7, "0.16.5 or newer for Minecraft 1.21.11", false},
        Moment{"last_step", kStart + 6.5, {S::Complete, S::Complete, S::Complete, S::Complete, S::Complete, S::Active},
               6.5 / 6.7, "Minecraft Launcher", false},
        Moment{"just_past_end", kStart + 6.71,
               {S::Complete, S::Complete, S::Complete, S::Complete, S::Complete, S::Complete}, 1.0, "", true},
        Moment{"far_past_end", kStart + 1e9,
               {S::Complete, S::Complete, S::Complete, S::Complete, S::Complete, S::Complete}, 1.0, "", true}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.label); });

TEST(Preview, FreshPreviewStartsWithTheFirstStepActive) {
    // With no advance call, the preview already looks like the at_start moment.
    PreviewInstall preview = minecraftPreview();
    const InstallProgress progress = preview.snapshot();
    ASSERT_EQ(progress.steps.size(), 6u);
    EXPECT_EQ(progress.steps[0].state, S::Active);
    EXPECT_EQ(progress.status, kListDetail);
    EXPECT_FLOAT_EQ(progress.fraction, 0.0f);
}

// A finished preview reports exactly 1, whatever the float sum of the weights says.
TEST(Preview, FinishedFractionIsExactlyOne) {
    InstallDestination d;
    d.path = "/media/usb";
    PreviewInstall preview(buildInstallPlan(sampleRelease(), d, settings::releaseHost), kSize, "1.0.3", 0.0);
    // Advancing to 4.7 s after a start time of 0 gives a finished snapshot, whose fraction must be
    // exactly 1.
    preview.advance(4.7);
    const InstallProgress progress = preview.snapshot();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.fraction, 1.0f);
    EXPECT_EQ(progress.status, "");
}

}  // namespace
}  // namespace halcyon
