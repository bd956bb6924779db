// The program's window and screenshot modes, run as a player or a script would.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "host/product_mark.h"
#include "support/test_support.h"
#include "support/window/offscreen_picture.h"
#include "support/window/x11_window.h"

extern char** environ;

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

// A virtual X display for the test's lifetime.
class Xvfb {
public:
    Xvfb() {
        const std::string number =
            server.start({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, "");
        if (!number.empty()) name = ":" + number;
    }
    std::string name;

private:
    ChildProcess server;
};

// The installer in window mode, running in the background on a display.
class RunningInstaller {
public:
    explicit RunningInstaller(const std::string& display) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with("DISPLAY=") && !std::string_view(*e).starts_with("WAYLAND_DISPLAY="))
                env.emplace_back(*e);
        env.push_back("DISPLAY=" + display);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = installerPath();
        char* argv[] = {path.data(), nullptr};
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid = -1;
    }
    ~RunningInstaller() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit code, or -1 when it did not end in time.
    int waitForExit(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    pid_t pid = -1;
};

std::string xdotool(const std::string& display, std::initializer_list<const char*> args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    for (const char* arg : args) argv.emplace_back(arg);
    // Generous: a machine without a font cache builds one at the program's first start.
    const ProcessResult result = runProcess(argv, std::chrono::seconds(180), {"DISPLAY=" + display});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.out;
}

TEST(WindowMode, OpensACentredWindowWithItsIconAndClosesCleanly) {
    Xvfb xvfb;
    ASSERT_FALSE(xvfb.name.empty()) << "Xvfb did not start";
    RunningInstaller installer(xvfb.name);
    ASSERT_GT(installer.pid, 0);

    std::string window = xdotool(xvfb.name, {"search", "--sync", "--onlyvisible", "--name", "^HALCYON Installer$"});
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(xdotool(xvfb.name, {"getwindowname", window.c_str()}), "HALCYON Installer\n");
    // Centred on the 1280 x 1024 screen at the design size.
    EXPECT_EQ(xdotool(xvfb.name, {"getwindowgeometry", "--shell", window.c_str()}),
              "WINDOW=" + window + "\nX=140\nY=192\nWIDTH=1000\nHEIGHT=640\nSCREEN=0\n");

    const unsigned long id = std::stoul(window);
    // The icon: the product mark, 64 x 64, one mark cell to a 4 x 4 block, opaque.
    const WindowIcon icon = readWindowIcon(xvfb.name, id);
    ASSERT_EQ(icon.width, 64);
    ASSERT_EQ(icon.height, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(icon.argb[y * 64 + x], 0xFF000000u | productMarkColor(productMarkRows[y / 4][x / 4])) << x << "," << y;

    ASSERT_TRUE(requestWindowClose(xvfb.name, id));
    EXPECT_EQ(installer.waitForExit(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace halcyon::test
