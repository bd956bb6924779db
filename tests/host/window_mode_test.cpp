// The program's window and screenshot modes, run as a player or a script would.
#include <gtest/gtest.h>

#include "host/product_mark.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"
#include "support/window/window_program.h"
#include "support/window/x11_window.h"

namespace halcyon::test {
namespace {

std::string lastLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

TEST(ScreenshotMode, SavesTheFrameAtTheScaledSize) {
    TempDir dir;
    for (const auto& [scale, width, height] : {std::tuple{"1", 1000, 640}, std::tuple{"2", 2000, 1280}}) {
        const std::string png = (dir / (std::string("shot-") + scale + ".png")).string();
        const ProcessResult result = runProcess({installerPath(), "--screenshot", png, "--scale", scale});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");  // no artwork or font trouble on the log
        const Picture picture = readPng(png);
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
    }
}

TEST(ScreenshotMode, APathInAMissingFolderFailsWithSdlsReason) {
    TempDir dir;
    const ProcessResult result = runProcess({installerPath(), "--screenshot", (dir / "missing" / "shot.png").string()});
    EXPECT_EQ(result.exitCode, 1);
    const std::string line = lastLine(result.err);
    EXPECT_TRUE(line.starts_with("Screenshot failed: ")) << result.err;
    EXPECT_GT(line.size(), std::string("Screenshot failed: ").size());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(WindowMode, OpensACentredWindowWithItsIconAndClosesCleanly) {
    TempDir dir;
    // Generous: a machine without a font cache builds one at the program's first start.
    ProgramOnScreen started = startOnScreen(installerPath(), {}, {}, dir / "installer.log", std::chrono::seconds(180));
    const unsigned long id = started.window;
    ASSERT_NE(id, 0u) << readFile(dir / "installer.log");
    const VirtualScreen& screen = *started.screen;
    WindowProgram& installer = *started.program;
    const std::string window = std::to_string(id);
    EXPECT_EQ(xdotool(screen.display(), {"getwindowname", window}), "HALCYON Installer\n");
    // Centred on the 1280 x 1024 screen at the design size.
    EXPECT_EQ(xdotool(screen.display(), {"getwindowgeometry", "--shell", window}),
              "WINDOW=" + window + "\nX=140\nY=192\nWIDTH=1000\nHEIGHT=640\nSCREEN=0\n");

    // The icon: the product mark, 64 x 64, one mark cell to a 4 x 4 block, opaque.
    const WindowIcon icon = readWindowIcon(screen.display(), id);
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(icon.argb[y * 64 + x], 0xFF000000u | productMarkColor(productMarkRows[y / 4][x / 4])) << x << "," << y;

    ASSERT_TRUE(requestWindowClose(screen.display(), id));
    EXPECT_EQ(installer.waitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace halcyon::test
