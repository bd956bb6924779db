// The installer in window mode on a virtual screen, driven as a player would
// drive it: real key presses and mouse clicks through the X server (xdotool).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

private:
    std::string display;
    std::filesystem::path log;
    pid_t pid = -1;
    int exitCode = -1;
};

}  // namespace halcyon::test
