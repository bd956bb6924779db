// The real program (test variant) in its window on a virtual X screen, driven
// with real key presses and mouse clicks through the X server, against the
// loopback release server and the Fabric meta stand-in. Screens are told apart
// by the colours of a few places of their fixed layout at the design size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "support/fabric_meta.h"
#include "support/pack_manifests.h"
#include "support/servers.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"
#include "support/window/window_program.h"
#include "support/window/x11_window.h"
#include "ui/palette.h"

namespace halcyon::test {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kJar = "halcyon-1.0.3.jar";

// A rectangle of the window in which between min and max pixels have a colour.
struct Probe {
    const char* what;
    int x0, y0, x1, y1;
    ImU32 colour;
    int min;
    int max;
};

Probe all(const char* what, int x0, int y0, int x1, int y1, ImU32 colour) {
    return {what, x0, y0, x1, y1, colour, (x1 - x0) * (y1 - y0), (x1 - x0) * (y1 - y0)};
}
Probe none(const char* what, int x0, int y0, int x1, int y1, ImU32 colour) {
    return {what, x0, y0, x1, y1, colour, 0, 0};
}
Probe some(const char* what, int x0, int y0, int x1, int y1, ImU32 colour, int min) {
    return {what, x0, y0, x1, y1, colour, min, (x1 - x0) * (y1 - y0)};
}

using Screen = std::vector<Probe>;

// Places of the 1000 x 640 window at scale 1 (header 64 high, footer 32).
// The selected header tab's copper underline: only the tabbed screens have one.
const Probe kTabSelected = some("a selected header tab", 380, 56, 976, 58, Palette::Copper, 40);
const Probe kNoTabSelected = none("no selected header tab", 380, 56, 976, 58, Palette::Copper);
// The install tab's Install button face, left of its label, in a window of any size.
Probe installButton(bool enabled, int width = 1000, int height = 640) {
    return all(enabled ? "Install enabled" : "Install disabled", width / 2 - 126, height - 110, width / 2 - 116,
               height - 70, enabled ? Palette::Copper : Palette::Raised);
}
// The install bar's "Try again" link, underlined in amber at the right end of the left section.
const Probe kTryAgainLink = all("the Try again link", 300, 580, 336, 582, Palette::Amber);
// The chooser paints its whole content; the other screens have artwork at its left edge.
const Probe kChooserMargin = all("the chooser's plain margin", 0, 72, 32, 170, Palette::Surface);
const Probe kNotChooser = none("no plain margin", 0, 72, 32, 170, Palette::Surface);
// The chooser's last row, Another folder: its fill when selected, and its "Chosen" badge.
const Probe kAnotherFolderSelected = all("Another folder selected", 44, 460, 54, 490, Palette::Raised);
const Probe kChosenBadge = some("the Chosen badge", 400, 455, 510, 495, Palette::Green, 40);
const Probe kNoChosenBadge = none("no Chosen badge", 400, 455, 510, 495, Palette::Green);
// The chooser's Install here face, above where the folder-dialog notice covers it.
Probe installHere(bool enabled) {
    return all(enabled ? "Install here enabled" : "Install here disabled", 758, 541, 768, 561,
               enabled ? Palette::Copper : Palette::Raised);
}
// The installing screen's card, centred.
const Probe kInstallingCard = all("the installing card", 150, 130, 160, 140, Palette::Surface);
// The result screens' primary button (Close or Try again), at the text column's left edge.
const Probe kResultButton = some("the result screen's primary button", 50, 64, 60, 608, Palette::Copper, 300);
// The folder-dialog notice's copper rule across the bottom of the content.
const Probe kFolderNotice = all("the folder-dialog notice", 10, 564, 990, 566, Palette::CopperDark);
// The header's update link, underlined in amber at the right margin.
const Probe kUpdateLink = all("the update link", 950, 40, 976, 42, Palette::Amber);

const Screen kReleaseReady = {kTabSelected, installButton(true), kNotChooser};
const Screen kReleaseUnreachable = {kTabSelected, installButton(false), kTryAgainLink};
const Screen kChooser = {kNoTabSelected, kChooserMargin};
const Screen kInstalling = {kNoTabSelected, kNotChooser, kInstallingCard};
const Screen kResult = {kNoTabSelected, kNotChooser, kResultButton};

// Where a click lands (window coordinates at the design size).
struct Spot {
    int x, y;
};
const Spot kInstallButton{500, 550};
const Spot kPrismRow{280, 406};
const Spot kAnotherFolderRow{280, 474};
const Spot kChooseFolderLink{660, 323};
const Spot kInstallHere{855, 548};
const Spot kCancel{790, 505};
const Spot kTryAgain{300, 570};
const Spot kUpdate{966, 31};

std::string describe(const Picture& picture, const Screen& screen) {
    std::string out = "  the window is " + std::to_string(picture.width) + " x " + std::to_string(picture.height);
    out += "\n";
    for (const Probe& p : screen) {
        const bool inside = p.x1 <= picture.width && p.y1 <= picture.height;
        const int n = inside ? picture.count(p.x0, p.y0, p.x1, p.y1, rgbOf(p.colour)) : -1;
        const bool holds = n >= p.min && n <= p.max;
        out += std::string(holds ? "  yes " : "  NO  ") + p.what + " (" + std::to_string(n) + " pixels)\n";
    }
    return out;
}

bool shows(const Picture& picture, const Screen& screen) {
    for (const Probe& p : screen) {
        if (p.x1 > picture.width || p.y1 > picture.height) return false;
        const int n = picture.count(p.x0, p.y0, p.x1, p.y1, rgbOf(p.colour));
        if (n < p.min || n > p.max) return false;
    }
    return true;
}

class WindowEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // Stand-ins for the system's programs, first on PATH: they write down how they were called.
        writeTool("zenity", R"(#!/bin/sh
here=$(dirname "$0")
if [ "$1" = "--version" ]; then echo 4.0.0; exit 0; fi
printf '%s\n' "$@" >"$here/zenity.args"
read -r mode <"$here/zenity.mode"
case "$mode" in
  choose:*) printf '%s\n' "${mode#choose:}"; exit 0 ;;
  cancel) exit 1 ;;
  *) echo "zenity: cannot open the dialog" >&2; exit 255 ;;
esac
)");
        writeTool("xdg-open", R"(#!/bin/sh
printf '%s\n' "$@" >"$(dirname "$0")/xdg-open.args.part"
mv "$(dirname "$0")/xdg-open.args.part" "$(dirname "$0")/xdg-open.args"
)");
    }

    void TearDown() override {
        if (!HasFailure()) return;
        const fs::path out = testOutputDir();
        if (screen && screen->running()) {
            const fs::path png = out / "screen.png";
            if (savePicture(captureWindow(screen->display()), png))
                std::cout << "The screen at the failure: " << png.string() << "\n";
        }
        if (fs::exists(work / "installer.log")) {
            fs::copy_file(work / "installer.log", out / "installer.log", fs::copy_options::overwrite_existing);
            std::cout << "The installer's log: " << (out / "installer.log").string() << "\n"
                      << readFile(work / "installer.log");
        }
    }

    void writeTool(const std::string& name, const std::string& script) {
        writeFile(tools / name, script);
        fs::permissions(tools / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }

    void startMeta() {
        FabricMetaOptions options;
        options.port = HALCYON_TEST_META_PORT;
        meta = std::make_unique<FabricMeta>(options);
        ASSERT_TRUE(meta->running());
    }

    // Starts the program in window mode on a screen of its own and waits for its window.
    void launch(const std::vector<std::string>& args, int screenWidth = 1280, int screenHeight = 1024) {
        program.reset();
        const char* path = std::getenv("PATH");
        // No desktop portal on a session bus: SDL shows the folder dialog through zenity.
        // Generous wait: a machine without a font cache builds one at the program's first start.
        ProgramOnScreen started = startOnScreen(
            testHostInstallerPath(), args,
            {"PATH=" + tools.path().string() + ":" + (path ? path : "/usr/bin:/bin"),
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (work / "no-bus").string(), "SDL_FILE_DIALOG_DRIVER"},
            work / "installer.log", 180s, screenWidth, screenHeight);
        screen = std::move(started.screen);
        program = std::move(started.program);
        window = started.window;
        ASSERT_TRUE(program && program->started());
        ASSERT_NE(window, 0u) << "no window";
        xdotool(screen->display(), {"windowfocus", std::to_string(window)});
    }

    std::vector<std::string> withReleases(const ReleaseServer& server, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--manifest-url", server.url("/v1/downloads.json"), "--home",
                                         home.path().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    Picture capture() { return captureWindow(screen->display(), window); }

    // Waits until the window shows a screen; false (with what was seen) when it did not in time.
    testing::AssertionResult waitFor(const char* name, const Screen& expected, std::chrono::milliseconds limit = 60s) {
        Picture last;
        if (waitUntil(
                [&] {
                    last = capture();
                    return shows(last, expected);
                },
                limit))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the " << name << " screen did not show:\n" << describe(last, expected);
    }

    void click(Spot spot) {
        xdotool(screen->display(),
                {"mousemove", "--window", std::to_string(window), std::to_string(spot.x), std::to_string(spot.y)});
        xdotool(screen->display(), {"click", "1"});
    }

    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> args = {"key", "--delay", "60"};
        args.insert(args.end(), names.begin(), names.end());
        xdotool(screen->display(), args);
    }

    // The install tab with the release, then the chooser with Prism Launcher
    // chosen, then Install here: all from the keyboard.
    void installIntoPrismByKeyboard() {
        ASSERT_TRUE(waitFor("install tab with the release", kReleaseReady));
        // The three header tabs come first, then Install.
        keys({"Tab", "Tab", "Tab", "Tab", "Return"});
        ASSERT_TRUE(waitFor("chooser", kChooser, 10s));
        // The five destination rows in order; Prism Launcher is the fourth.
        keys({"Tab", "Tab", "Tab", "Tab", "space"});
        ASSERT_TRUE(waitFor("chooser with Prism Launcher", {kChooserMargin, installHere(true)}, 10s));
        // Another folder, the panel's folder link, Back, Install here.
        keys({"Tab", "Tab", "Tab", "Tab", "Return"});
    }

    // The same with the mouse.
    void installIntoPrismByMouse() {
        ASSERT_TRUE(waitFor("install tab with the release", kReleaseReady));
        click(kInstallButton);
        ASSERT_TRUE(waitFor("chooser", kChooser, 10s));
        click(kPrismRow);
        ASSERT_TRUE(waitFor("chooser with Prism Launcher", {kChooserMargin, installHere(true)}, 10s));
        click(kInstallHere);
    }

    // The middle of the result screen's primary button, whose height depends on the texts above it.
    Spot resultButton() {
        const Picture shown = capture();
        int top = -1, bottom = -1;
        for (int y = 64; y < 608 && y < shown.height; ++y) {
            if (shown.rgb(55, y) != rgbOf(Palette::Copper)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        return {100, (top + bottom) / 2};
    }

    // One value of the window's geometry as the X server has it: X, Y, WIDTH or HEIGHT.
    std::string geometry(const std::string& name) {
        const std::string shell = xdotool(screen->display(), {"getwindowgeometry", "--shell", std::to_string(window)});
        const std::size_t at = shell.find(name + "=");
        if (at == std::string::npos) return std::string();
        const std::size_t start = at + name.size() + 1;
        return shell.substr(start, shell.find('\n', start) - start);
    }

    // "WIDTHxHEIGHT" of the window.
    std::string windowSize() { return geometry("WIDTH") + "x" + geometry("HEIGHT"); }

    bool waitForSize(const std::string& size) {
        return waitUntil([&] { return windowSize() == size; }, 10s);
    }

    fs::path prismData() const { return home / ".local/share/PrismLauncher"; }

    TempDir work;
    TempDir tools;
    TempDir home;
    std::unique_ptr<FabricMeta> meta;
    std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<WindowProgram> program;
    unsigned long window = 0;
};

TEST_F(WindowEndToEnd, KeyboardOnlyInstallIntoPrismLauncher) {
    startMeta();
    ReleaseServer releases;
    ASSERT_TRUE(releases.running());
    fs::create_directories(prismData());
    ASSERT_NO_FATAL_FAILURE(launch(withReleases(releases)));
    ASSERT_NO_FATAL_FAILURE(installIntoPrismByKeyboard());
    ASSERT_TRUE(waitFor("done", kResult, 120s));

    const fs::path instance = prismData() / "instances" / "HALCYON";
    EXPECT_EQ(readFile(instance / "instance.cfg"), kNewInstanceCfg);
    EXPECT_EQ(readFile(instance / "mmc-pack.json"), kNewPrismPack);
    EXPECT_TRUE(readFile(instance / "minecraft" / "mods" / kJar) == readFile(sampleJarPath()));

    // Close is the first control of the done screen.
    keys({"Tab", "Return"});
    EXPECT_EQ(program->waitForExit(20s), 0);
}

TEST_F(WindowEndToEnd, MouseInstallIntoAFolderFromTheFolderDialog) {
    ReleaseServer releases;
    ASSERT_TRUE(releases.running());
    TempDir target;
    ASSERT_NO_FATAL_FAILURE(launch(withReleases(releases)));
    ASSERT_TRUE(waitFor("install tab with the release", kReleaseReady));
    click(kInstallButton);
    ASSERT_TRUE(waitFor("chooser", kChooser, 10s));
    click(kAnotherFolderRow);
    ASSERT_TRUE(waitFor("chooser with Another folder", {kChooserMargin, kAnotherFolderSelected}, 10s));

    // SDL runs zenity (no portal answers on the bus): a directory picker over the window.
    const auto pick = [&](const std::string& mode) {
        fs::remove(tools / "zenity.args");
        writeFile(tools / "zenity.mode", mode + "\n");
        click(kChooseFolderLink);
        return waitUntil([&] { return fs::exists(tools / "zenity.args"); }, 20s);
    };
    ASSERT_TRUE(pick("cancel")) << "zenity was not run";
    const std::string args = readFile(tools / "zenity.args");
    EXPECT_NE(args.find("--file-selection\n"), std::string::npos) << args;
    EXPECT_NE(args.find("--directory\n"), std::string::npos) << args;
    char windowHex[32];
    std::snprintf(windowHex, sizeof windowHex, "0x%lx", window);
    EXPECT_NE(args.find(std::string("--attach\n") + windowHex + "\n"), std::string::npos) << args;

    // A failing dialog shows the notice; the cancelled one before it changed nothing.
    ASSERT_TRUE(pick("fail"));
    ASSERT_TRUE(waitFor("folder-dialog notice", {kChooserMargin, kFolderNotice}, 10s));
    EXPECT_TRUE(shows(capture(), {kAnotherFolderSelected, kNoChosenBadge})) << describe(capture(), {kNoChosenBadge});

    // A chosen folder shows on the row, which can now be installed into.
    ASSERT_TRUE(pick("choose:" + target.path().string()));
    ASSERT_TRUE(waitFor("chooser with the chosen folder", {kChosenBadge, installHere(true)}, 10s));
    click(kInstallHere);
    ASSERT_TRUE(waitFor("done", kResult, 120s));
    EXPECT_TRUE(readFile(target / kJar) == readFile(sampleJarPath()));

    click(resultButton());
    EXPECT_EQ(program->waitForExit(20s), 0);
}

TEST_F(WindowEndToEnd, ReleaseServerUnreachableAtStartThenTryAgain) {
    const std::uint16_t port = freeLoopbackPort();
    const std::string list = "http://127.0.0.1:" + std::to_string(port) + "/v1/downloads.json";
    ASSERT_NO_FATAL_FAILURE(launch({"--manifest-url", list, "--home", home.path().string()}));
    ASSERT_TRUE(waitFor("install tab without a release", kReleaseUnreachable));

    ReleaseServerOptions options;
    options.port = port;
    ReleaseServer releases(options);
    ASSERT_TRUE(releases.running());
    click(kTryAgain);
    ASSERT_TRUE(waitFor("install tab with the release", kReleaseReady));

    ASSERT_TRUE(requestWindowClose(screen->display(), window));
    EXPECT_EQ(program->waitForExit(20s), 0);
}

TEST_F(WindowEndToEnd, CancelAndCloseDuringASlowDownload) {
    startMeta();
    ReleaseServerOptions options;
    options.jarDelay = 0.1;  // about 32 s for the whole file: both runs end long before
    ReleaseServer releases(options);
    ASSERT_TRUE(releases.running());
    fs::create_directories(prismData());
    ASSERT_NO_FATAL_FAILURE(launch(withReleases(releases)));
    ASSERT_NO_FATAL_FAILURE(installIntoPrismByKeyboard());
    ASSERT_TRUE(waitFor("installing", kInstalling, 20s));
    const auto cancelled = Clock::now();
    click(kCancel);
    ASSERT_TRUE(waitFor("install tab after Cancel", kReleaseReady, 10s));
    const auto back = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelled);
    EXPECT_FALSE(fs::exists(prismData() / "instances"));
    std::cout << "Cancel: the install tab showed " << back.count() << " ms after the click\n";

    ASSERT_NO_FATAL_FAILURE(installIntoPrismByMouse());
    ASSERT_TRUE(waitFor("installing", kInstalling, 20s));
    const auto asked = Clock::now();
    ASSERT_TRUE(requestWindowClose(screen->display(), window));
    EXPECT_EQ(program->waitForExit(20s), 0);
    const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    std::cout << "Close during the download: the process ended " << ended.count() << " ms after the close request\n";
    EXPECT_FALSE(fs::exists(prismData() / "instances"));
}

TEST_F(WindowEndToEnd, ResizedWindowDrawsAtItsNewSizeAndNeverBelowTheMinimum) {
    ReleaseServer releases;
    ASSERT_TRUE(releases.running());
    ASSERT_NO_FATAL_FAILURE(launch(withReleases(releases)));
    ASSERT_TRUE(waitFor("install tab with the release", kReleaseReady));
    struct Case {
        int width, height;  // asked for
        int shownWidth, shownHeight;
    };
    for (const Case& c : {Case{1200, 800, 1200, 800}, Case{860, 580, 860, 580}, Case{700, 400, 860, 580},
                          Case{1000, 500, 1000, 580}}) {
        const std::string asked = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(asked);
        xdotool(screen->display(),
                {"windowsize", std::to_string(window), std::to_string(c.width), std::to_string(c.height)});
        const std::string shown = std::to_string(c.shownWidth) + "x" + std::to_string(c.shownHeight);
        EXPECT_TRUE(waitForSize(shown)) << windowSize();
        // The install bar follows the bottom edge, its button the middle.
        EXPECT_TRUE(waitFor("install tab at the new size", {installButton(true, c.shownWidth, c.shownHeight)}, 10s));
    }
}

TEST_F(WindowEndToEnd, ScaleTwoOpensAtDoubleSizeCappedToTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        std::string size;
    };
    // 95 % of the width and 90 % of the height at most, but never below 860 x 580 at scale 2. Centred
    // on the screen; a window wider or taller than the screen starts at its edge, title bar in reach.
    struct Place {
        std::string x, y;
    };
    for (const auto& [c, place] : {std::pair{Case{2560, 1600, "2000x1280"}, Place{"280", "160"}},
                                   std::pair{Case{2048, 1400, "1945x1260"}, Place{"51", "70"}},
                                   std::pair{Case{1280, 1024, "1720x1160"}, Place{"0", "0"}}}) {
        SCOPED_TRACE(c.size);
        ASSERT_NO_FATAL_FAILURE(
            launch({"--scale", "2", "--home", home.path().string()}, c.screenWidth, c.screenHeight));
        EXPECT_TRUE(waitForSize(c.size)) << windowSize();
        EXPECT_EQ(geometry("X") + "," + geometry("Y"), place.x + "," + place.y);
        ASSERT_TRUE(requestWindowClose(screen->display(), window));
        EXPECT_EQ(program->waitForExit(20s), 0);
    }
}

TEST_F(WindowEndToEnd, UpdateLinkOpensTheDownloadAddress) {
    HALCYON_REQUIRE_TLS();
    const std::string host = HALCYON_TEST_RELEASE_HOST;
    // The document names a program for each system; this one is offered its own.
    const std::string address = "https://" + host + "/installer/halcyon-installer-0.2.0";
    writeFile(work / "latest.json", R"({"version": "0.2.0", "files": {"windows": {"url": "https://)" + host +
                                        R"(/installer/halcyon-installer-0.2.0.exe"}, "linux": {"url": ")" + address +
                                        R"("}}})");
    ReleaseServerOptions options;
    options.update = (work / "latest.json").string();
    DefaultReleaseHost server(options);
    ASSERT_TRUE(server.backend.running());
    if (!server.tls.running()) GTEST_SKIP() << "port 443 on loopback is not available";

    ASSERT_NO_FATAL_FAILURE(launch({"--home", home.path().string()}));
    ASSERT_TRUE(waitFor("install tab with the update link", {kTabSelected, installButton(true), kUpdateLink}));
    click(kUpdate);
    ASSERT_TRUE(waitUntil([&] { return fs::exists(tools / "xdg-open.args"); }, 20s)) << "xdg-open was not run";
    EXPECT_EQ(readFile(tools / "xdg-open.args"), address + "\n");
    EXPECT_TRUE(program->running());

    ASSERT_TRUE(requestWindowClose(screen->display(), window));
    EXPECT_EQ(program->waitForExit(20s), 0);
}

}  // namespace
}  // namespace halcyon::test
