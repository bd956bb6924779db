// The release notes tab's checksum button: reached and pressed from the
// keyboard, the clipboard through the host, and its 2.5-second confirmation.
#include <gtest/gtest.h>

#include "support/window/app_on_screen.h"
#include "ui/palette.h"

namespace halcyon::test {
namespace {

// Green pixels right of the copy button, where "Copied" shows.
int confirmationPixels(const Picture& p) {
    // Card from 0.56 x 920 + 32 + 40 onwards; the button sits in its lower half.
    return p.count(760, 300, 1000, 600, rgbOf(Palette::Green));
}

TEST(ReleaseNotesTab, CopyChecksumFromTheKeyboardShowsCopiedForTwoAndAHalfSeconds) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.tab = Tab::Notes;
    constexpr double t = 20.0;
    screen.frame(t);
    EXPECT_EQ(confirmationPixels(screen.picture(t)), 0);

    // After the header's three tabs, the tab's one control.
    screen.press("tab,tab,tab,tab,space", t);
    EXPECT_EQ(screen.services.clipboard, std::vector<std::string>{std::string(64, 'a')});
    EXPECT_EQ(screen.app.checksumCopiedAt, t);
    EXPECT_GT(confirmationPixels(screen.picture(t + 2.4)), 20);
    EXPECT_EQ(confirmationPixels(screen.picture(t + 2.5)), 0);

    // The confirmation keeps frames coming exactly while it shows.
    EXPECT_TRUE(screen.app.needsFrames(t));
    EXPECT_TRUE(screen.app.needsFrames(t + 2.49));
    EXPECT_FALSE(screen.app.needsFrames(t + 2.5));

    // A second press restarts it.
    screen.press("enter", t + 2.0);
    EXPECT_EQ(screen.services.clipboard.size(), 2u);
    EXPECT_TRUE(screen.app.needsFrames(t + 4.0));
    EXPECT_GT(confirmationPixels(screen.picture(t + 4.0)), 20);
}

TEST(ReleaseNotesTab, WithoutAReleaseThereIsNothingToCopy) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.tab = Tab::Notes;
    screen.app.release.reset();
    screen.frame(10);
    screen.press("tab,tab,tab,tab,enter", 10);
    EXPECT_TRUE(screen.services.clipboard.empty());
    EXPECT_LT(screen.app.checksumCopiedAt, 0);
}

}  // namespace
}  // namespace halcyon::test
