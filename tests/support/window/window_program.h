// The installer in window mode on a virtual screen, driven as a player would
// drive it: real key presses and mouse clicks through the X server (xdotool).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halcyon::test {

// Polls condition every 50 ms until it holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// Runs xdotool on a display; its output, or an empty text with a test failure.
std::string xdotool(const std::string& display, const std::vector<std::string>& args);

class WindowProgram {
public:
    // Starts program with args on display, in this environment with the
    // entries of env put in or taken out (see environmentWith); standard
    // output and error go to log.
    WindowProgram(const std::string& program, const std::vector<std::string>& args, const std::string& display,
                  const std::vector<std::string>& env, const std::filesystem::path& log);
    ~WindowProgram();  // kills it if it still runs
    WindowProgram(const WindowProgram&) = delete;
    WindowProgram& operator=(const WindowProgram&) = delete;

    bool started() const { return pid > 0; }
    // The window's X id once it shows; 0 when it did not within the limit, or
    // at once when the program ended or said it cannot start (its error box
    // would wait for a player).
    unsigned long waitForWindow(std::chrono::milliseconds limit);
    // The exit code once it ends, or -1 when it did not end within the limit.
    int waitForExit(std::chrono::milliseconds limit);
    bool running();
    // Whether the program said that SDL found no display it could use.
    bool foundNoDisplay() const;

private:
    std::string display;
    std::filesystem::path log;
    pid_t pid = -1;
    int exitCode = -1;
};

class VirtualScreen;

// The program in window mode on a virtual screen of its own.
struct ProgramOnScreen {
    ProgramOnScreen();
    ~ProgramOnScreen();  // the program first (declared last), then its screen
    ProgramOnScreen(ProgramOnScreen&&) noexcept;
    ProgramOnScreen& operator=(ProgramOnScreen&&) noexcept;

    std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<WindowProgram> program;
    unsigned long window = 0;  // its window's X id; 0 when it did not show
};

// Starts a fresh screen of the size and the program on it, as WindowProgram
// does, and waits up to limit for its window. A fresh Xvfb on a busy machine
// has, rarely, turned the program away just after serving the screen's own
// probe; then it starts once more on a new screen, saying so on standard
// output. Test failures are reported when the screen or the program did not start.
ProgramOnScreen startOnScreen(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env, const std::filesystem::path& log,
                              std::chrono::milliseconds limit, int width = 1280, int height = 1024);

}  // namespace halcyon::test
