// The installing screen: the percentage it shows and Cancel from the keyboard.
#include <gtest/gtest.h>

#include "support/window/app_on_screen.h"
#include "ui/palette.h"
#include "ui/screens/installing_screen.h"

namespace halcyon::test {
namespace {

TEST(Percentage, RoundsHalfUpAndStaysWithinTheBar) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.004f, "0%"}, {0.005f, "1%"}, {0.5f, "50%"}, {0.994f, "99%"},
        {0.995f, "100%"}, {1.0f, "100%"}, {1.7f, "100%"}, {-0.3f, "0%"},
    };
    for (const auto& [fraction, text] : cases) EXPECT_EQ(percentLabel(fraction), text) << fraction;
}

TEST(InstallingScreen, CancelReturnsToTheInstallTabAndANewInstallCanStartAtOnce) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    constexpr double t = 50.0;
    screen.app.tab = Tab::Notes;
    screen.app.chosenDestination = LauncherKind::PrismLauncher;
    screen.app.startInstall(t - 2.2);
    screen.frame(t);
    ASSERT_EQ(screen.app.screen, Screen::Installing);
    screen.press("tab,enter", t);  // the header's tabs are off: Cancel comes first
    EXPECT_EQ(screen.app.screen, Screen::Tabs);
    EXPECT_EQ(screen.app.tab, Tab::Install);
    EXPECT_FALSE(screen.app.run);
    EXPECT_EQ(screen.app.retiredRuns.size(), 1u);
    // The header works again and a new install can start at once.
    screen.frame(t);
    screen.app.startInstall(t);
    EXPECT_EQ(screen.app.screen, Screen::Installing);
    EXPECT_TRUE(screen.app.run);
}

TEST(InstallingScreen, TheCardShowsThePreviewsProgressAtThatMoment) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    constexpr double t = 50.0;
    screen.app.startInstall(t - 2.2);
    const Picture p = screen.picture(t);
    const InstallProgress progress = screen.app.run->snapshot();
    ASSERT_EQ(p.width, 1000);
    // The bar's copper fill ends where the fraction says; the well goes on in Deep.
    int copperEnd = 0, wellEnd = 0;
    for (int y = 0; y < p.height && !wellEnd; ++y) {
        int copper = 0, deep = 0;
        for (int x = 0; x < p.width; ++x) {
            copper += p.rgb(x, y) == rgbOf(Palette::Copper);
            deep += p.rgb(x, y) == rgbOf(Palette::Deep);
        }
        if (copper > 50 && deep > 50) {
            for (int x = 0; x < 860; ++x) {  // the card's shadow is Deep too
                if (p.rgb(x, y) == rgbOf(Palette::Copper)) copperEnd = x + 1;
                if (p.rgb(x, y) == rgbOf(Palette::Deep)) wellEnd = x + 1;
            }
        }
    }
    ASSERT_GT(wellEnd, 0);
    // Card 720 wide centred in 1000, margins 28, bar inset line(2).
    const int innerX0 = 140 + 28 + 2, innerX1 = 860 - 28 - 2;
    EXPECT_EQ(wellEnd, innerX1);
    EXPECT_NEAR(copperEnd, innerX0 + (innerX1 - innerX0) * progress.fraction, 1.0);
    EXPECT_GT(progress.fraction, 0.05f);
    EXPECT_LT(progress.fraction, 0.95f);
}

}  // namespace
}  // namespace halcyon::test
