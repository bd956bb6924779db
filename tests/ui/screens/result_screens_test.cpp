// The done and failed screens: their texts for every destination and mode,
// and what their buttons do when pressed from the keyboard.
#include <gtest/gtest.h>

#include "release/built_in_release.h"
#include "support/window/app_on_screen.h"
#include "ui/palette.h"
#include "ui/screens/result_screens.h"

namespace halcyon {

// For GoogleTest's messages.
void PrintTo(const ResultTexts& t, std::ostream* out) {
    *out << "{" << t.headline << " | " << t.body << " | " << t.versionLine << " | " << t.previewBadge << " | "
         << t.primary << " | " << t.secondary << " | " << t.showsFile << "}";
}

}  // namespace halcyon

namespace halcyon::test {
namespace {

// One fixed frame time for every frame and key press in these tests.
constexpr double kT = 100.0;
// The downloads folder every destination gets; the expected package paths below are built under
// it.
const std::string kDownloads = "/home/player/Downloads";

// Sets only the kind, the installation flag and the downloads folder; every other field keeps its
// default.
InstallDestination destinationOf(LauncherKind kind, bool createInstallation = true) {
    InstallDestination destination;
    destination.kind = kind;
    destination.createInstallation = createInstallation;
    destination.downloadsFolder = kDownloads;
    return destination;
}

// A finished real install (no preview): the release is the built-in one.
struct RealOutcome {
    LauncherKind kind;
    bool createInstallation;
    std::string packagePath;
    bool packageOpened;
    ResultTexts texts;
};

// The done screen's expected texts in ResultTexts order: headline, body, version line, an empty
// preview badge, Close as primary, and a secondary that is Show the file exactly when showsFile is
// set.
ResultTexts done(std::string headline, std::string body, std::string versionLine, bool showsFile) {
    return {std::move(headline), std::move(body), std::move(versionLine), "", "Close",
            showsFile ? "Show the file" : "Back to start", showsFile};
}

TEST(ResultScreens, EachDestinationGetsItsOwnGuidanceAfterARealInstall) {
    // The Minecraft Launcher's body depends on whether an installation is created, and the
    // Modrinth App's on whether the pack was opened; the three outcomes with a package path are
    // the ones that show the file.
    const RealOutcome outcomes[] = {
        {LauncherKind::MinecraftLauncher, true, "", false, done("HALCYON IS READY.",
         "Open the Minecraft Launcher, choose the HALCYON installation and press Play.",
         "Version 1.0.3 installed in the Minecraft Launcher", false)},
        {LauncherKind::MinecraftLauncher, false, "", false, done("HALCYON IS READY.",
         "Open the Minecraft Launcher and start Minecraft 1.21.11 with Fabric Loader.",
         "Version 1.0.3 installed in the Minecraft Launcher", false)},
        {LauncherKind::CurseForge, true, kDownloads + "/HALCYON-1.0.3-curseforge.zip", false, done("ALMOST THERE.",
         "In CurseForge, open Minecraft, then My Modpacks, and choose Import, then Import Profile .zip: pick "
         "HALCYON-1.0.3-curseforge.zip from your Downloads folder. When it warns about files not hosted on "
         "CurseForge, tick the box and choose All Files, or HALCYON is left out.",
         "Version 1.0.3 ready for CurseForge", true)},
        {LauncherKind::ModrinthApp, true, kDownloads + "/HALCYON-1.0.3.mrpack", true, done("ALMOST THERE.",
         "The Modrinth App opened HALCYON's profile. It warns that the pack isn't from Modrinth: that's expected, so "
         "accept it, then press Play. The file is also in your Downloads folder: HALCYON-1.0.3.mrpack.",
         "Version 1.0.3 ready for the Modrinth App", true)},
        {LauncherKind::ModrinthApp, true, kDownloads + "/HALCYON-1.0.3.mrpack", false, done("ALMOST THERE.",
         "In the Modrinth App, add an instance from a file and choose HALCYON-1.0.3.mrpack in your Downloads folder. "
         "Accept the warning that it isn't from Modrinth, then press Play.",
         "Version 1.0.3 ready for the Modrinth App", true)},
        {LauncherKind::PrismLauncher, true, "", false, done("HALCYON IS READY.",
         "Open Prism Launcher, choose the HALCYON instance and press Launch.",
         "Version 1.0.3 installed in Prism Launcher", false)},
        {LauncherKind::OtherFolder, true, "", false, done("HALCYON IS READY.",
         "HALCYON is in the folder you chose. Start that game with Minecraft 1.21.11 and Fabric Loader 0.16.5 or "
         "newer.",
         "Version 1.0.3 installed in your folder", false)},
    };
    TempDir home;
    AppConfig config = previewConfig(home.path());
    // Not a preview, so the texts describe a finished install rather than a sample.
    config.previewOnly = false;
    config.releaseSource.listUrl = "http://127.0.0.1:9/v1/downloads.json";  // refused at once
    AppOnScreen screen(config);
    // A release is set so the texts are not those for a missing one; its checksum is 64 'a'
    // characters.
    screen.app.release = builtInRelease("releases.halcyon.example", std::string(64, 'a'));
    // One screen serves every row; each pass overwrites lastDestination and rebuilds lastProgress
    // from scratch so no field carries over from the previous row.
    for (const RealOutcome& o : outcomes) {
        SCOPED_TRACE(o.texts.body);
        screen.app.lastDestination = destinationOf(o.kind, o.createInstallation);
        screen.app.lastProgress = InstallProgress{};
        screen.app.lastProgress.finished = true;
        screen.app.lastProgress.versionLabel = "1.0.3";
        screen.app.lastProgress.packagePath = o.packagePath;
        screen.app.lastProgress.packageOpened = o.packageOpened;
        // The flag is true for done-screen texts; the failed case in the next test passes false.
        EXPECT_EQ(resultTexts(screen.app, true), o.texts);
    }
}

TEST(ResultScreens, APreviewSaysNothingWasInstalledAndNeverOffersTheFile) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.chosenDestination = LauncherKind::ModrinthApp;
    // The sample done screen of a preview keeps the Modrinth App destination chosen above, whose
    // guidance follows the sentence that nothing was changed.
    screen.app.showSampleDone();
    EXPECT_EQ(resultTexts(screen.app, true),
              (ResultTexts{"PREVIEW FINISHED.",
                           "Nothing was downloaded or changed. After a real installation: Open the Modrinth App, "
                           "choose the HALCYON profile in your library and press Play.",
                           "Version 1.0.3 for the Modrinth App", "Preview: nothing was installed", "Close",
                           "Back to start", false}));

    // Without a release only the first sentence remains: the guidance after a real installation is
    // dropped.
    screen.app.release.reset();
    EXPECT_EQ(resultTexts(screen.app, true).body, "Nothing was downloaded or changed.");

    // The release comes back before the failed sample, whose message names its host.
    screen.app.release = builtInRelease("releases.halcyon.example", std::string(64, 'a'));
    screen.app.showSampleFailed();
    // Failed texts: Try again as primary and Back as secondary, with no file to show.
    EXPECT_EQ(resultTexts(screen.app, false),
              (ResultTexts{"INSTALLATION STOPPED.",
                           "Couldn't download HALCYON: couldn't find releases.halcyon.example (check your internet "
                           "connection or DNS).",
                           "Version 1.0.3", "Preview of an error", "Try again", "Back", false}));
}

// The header's tabs are off on these screens: Tab reaches the primary button
// first, then the secondary one.
// The done screen's artwork is made only when that screen is first drawn, so
// that a run that never finishes (or a screenshot of another screen) never
// decodes it; once made it shows there.
TEST(ResultScreens, TheDoneArtworkIsMadeWhenTheDoneScreenFirstShows) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    // The test keeps the asset's pointer and watches its load state across frames.
    const LazyPicture* art = screen.app.assets.artwork2;
    ASSERT_NE(art, nullptr);
    EXPECT_FALSE(art->isLoaded());
    // Drawing the install tab loads artwork1 but leaves artwork2 untouched.
    screen.frame(kT);  // the install tab
    EXPECT_TRUE(screen.app.assets.artwork1->isLoaded());
    EXPECT_FALSE(art->isLoaded());

    screen.app.showSampleDone();
    const Picture shown = screen.picture(kT);
    // Taking a picture of the done screen is what loads it.
    ASSERT_TRUE(art->isLoaded());
    ASSERT_NE(art->image().texture, nullptr);
    EXPECT_EQ(art->image().width, 1920);
    EXPECT_EQ(art->image().height, 900);
    // Right of the shade the picture itself shows, not the colour of a missing one.
    const std::uint32_t missing = rgbOf(Palette::Surface);
    // 300 x 440 = 132000 pixels to the right; fewer than 1320, one percent, may be Surface.
    EXPECT_LT(shown.count(700, 200, 1000, 640, missing), 300 * 440 / 100);
}

TEST(ResultScreens, TryAgainStartsANewRunForTheSameDestination) {
    TempDir home;
    AppOnScreen screen(previewConfig(home.path()));
    screen.app.chosenDestination = LauncherKind::PrismLauncher;
    // On the failed screen Tab first reaches Try again, which Enter presses.
    screen.app.showSampleFailed();
    screen.frame(kT);
    screen.press("tab,enter", kT);
    EXPECT_EQ(screen.app.screen, Screen::Installing);
    ASSERT_TRUE(screen.app.run);
    EXPECT_EQ(screen.app.lastDestination.kind, LauncherKind::PrismLauncher);
    const InstallProgress progress = screen.app.run->snapshot();
    // The new run's last two steps are CreateInstance then AddToModsFolder, for the Prism Launcher
    // destination it kept.
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(progress.steps.back().kind, StepKind::AddToModsFolder);
    EXPECT_EQ(progress.steps[progress.steps.size() - 2].kind, StepKind::CreateInstance);
    // Starting again must not ask the host to quit.
    EXPECT_EQ(screen.services.quitRequests, 0);
}

TEST(ResultScreens, CloseAsksTheHostToQuitAndBackToStartShowsTheInstallTab) {
    TempDir home;
    {
        // Scoped so this screen is gone before the loop makes new ones.
        AppOnScreen screen(previewConfig(home.path()));
        screen.app.showSampleDone();
        screen.frame(kT);
        // Tab then Space presses Close: the host gets one quit request and the app itself stays on
        // Done.
        screen.press("tab,space", kT);
        EXPECT_EQ(screen.services.quitRequests, 1);
        EXPECT_EQ(screen.app.screen, Screen::Done);
    }
    for (const bool failed : {false, true}) {
        AppOnScreen screen(previewConfig(home.path()));
        // Starting on Options shows the secondary button switches the tab to Install, not back to
        // the one before.
        screen.app.tab = Tab::Options;
        failed ? screen.app.showSampleFailed() : screen.app.showSampleDone();
        screen.frame(kT);
        // Second button: Back to start on the done screen, Back on the failed one.
        screen.press("tab,tab,enter", kT);
        EXPECT_EQ(screen.app.screen, Screen::Tabs) << failed;
        EXPECT_EQ(screen.app.tab, Tab::Install) << failed;
        EXPECT_EQ(screen.services.quitRequests, 0);
        EXPECT_FALSE(screen.app.run);
    }
}

TEST(ResultScreens, ShowTheFileOpensTheFolderThatHoldsThePack) {
    TempDir home;
    AppConfig config = previewConfig(home.path());
    config.previewOnly = false;
    // The same unreachable list address as the real-install test above.
    config.releaseSource.listUrl = "http://127.0.0.1:9/v1/downloads.json";
    AppOnScreen screen(config);
    screen.app.release = builtInRelease("releases.halcyon.example", std::string(64, 'a'));
    screen.app.lastDestination = destinationOf(LauncherKind::CurseForge);
    screen.app.lastProgress.finished = true;
    // A folder name with a space, to check how it is encoded in the link.
    screen.app.lastProgress.packagePath = "/home/player/My Downloads/HALCYON-1.0.3-curseforge.zip";
    screen.app.screen = Screen::Done;
    screen.frame(kT);
    // With a package path the secondary button is Show the file.
    screen.press("tab,tab,enter", kT);
    // The link names the folder, not the pack, with the space written as %20.
    EXPECT_EQ(screen.services.opened, std::vector<std::string>{"file:///home/player/My%20Downloads"});
    // Opening the folder leaves the done screen in place.
    EXPECT_EQ(screen.app.screen, Screen::Done);
}

}  // namespace
}  // namespace halcyon::test
