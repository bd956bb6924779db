#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "install/destinations/launcher_probe.h"
#include "support/test_support.h"

extern char** environ;

namespace halcyon {
namespace {
namespace fs = std::filesystem;

// A long sleep started from program with the given argument list; ended and
// collected on destruction.
class Sleeper {
public:
    Sleeper(const fs::path& program, std::vector<std::string> argv) {
        std::vector<char*> args;
        for (std::string& arg : argv) args.push_back(arg.data());
        args.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) pid = -1;
        // The parent may resume before the new program's arguments are in
        // place; wait (bounded) until /proc shows them.
        for (int i = 0; pid > 0 && i < 500 && test::readFile("/proc/" + std::to_string(pid) + "/cmdline").empty();
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~Sleeper() { end(); }
    bool started() const { return pid > 0; }
    void end() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

private:
    pid_t pid = -1;
};

fs::path sleepProgram() { return fs::canonical("/bin/sleep"); }

struct ProbeCase {
    const char* label;
    bool copy;  // a copy of sleep under the file name, else a symbolic link to it
    std::string fileName;
    std::vector<std::string> argv;  // "%PATH%" is the program's full path
    bool running;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.label; }

class LauncherProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(LauncherProbe, RecognisesTheLauncherByItsProgramName) {
    const ProbeCase& c = GetParam();
    test::TempDir dir;
    const fs::path program = dir / c.fileName;
    fs::create_directories(program.parent_path());
    if (c.copy) {
        fs::copy_file(sleepProgram(), program);
    } else {
        fs::create_symlink(sleepProgram(), program);
    }
    std::vector<std::string> argv = c.argv;
    for (std::string& arg : argv) {
        if (arg == "%PATH%") arg = program.string();
    }
    Sleeper sleeper(program, argv);
    ASSERT_TRUE(sleeper.started());
    EXPECT_EQ(isMinecraftLauncherRunning(), c.running);
    sleeper.end();
    EXPECT_FALSE(isMinecraftLauncherRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Probe, LauncherProbe,
    testing::Values(
        // /proc/PID/exe names the copy although its first argument says otherwise.
        ProbeCase{"a copy found by its executable", true, "minecraft-launcher", {"java-helper", "60"}, true},
        // exe resolves the link to sleep; the first argument still names the launcher.
        ProbeCase{"a link found by its first argument", false, "minecraft-launcher", {"%PATH%", "60"}, true},
        ProbeCase{"a bare first argument", false, "other", {"minecraft-launcher", "60"}, true},
        ProbeCase{"a longer name", true, "minecraft-launcher-helper", {"%PATH%", "60"}, false},
        ProbeCase{"the name cut as comm cuts it", true, "minecraft-launc", {"%PATH%", "60"}, false},
        ProbeCase{"the name only as a folder", false, "minecraft-launcher/sleeper", {"%PATH%", "60"}, false}));

}  // namespace
}  // namespace halcyon
