/*
 * Starts a program under posix_spawn with DISPLAY pointing at a given X display and its output
 * captured in a log file, then watches it through non-blocking waitpid polls and xdotool searches
 * on that display. running() is the one place that reaps the child: once waitpid reports it, pid
 * drops to -1 and exitCode keeps the status, which waitForExit and the destructor rely on.
 * startOnScreen builds a fresh virtual screen and a program on it together, and tries once more on
 * a new screen when the window did not show and the log reports no video device.
 */
#include "support/window/window_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "support/test_support.h"
#include "support/window/x11_window.h"

namespace halcyon::test {

using Clock = std::chrono::steady_clock;

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (true) {
        // The condition is checked before the deadline, so it runs at least once even with a zero
        // limit.
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string xdotool(const std::string& display, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult result = runProcess(argv, std::chrono::seconds(30), {"DISPLAY=" + display});
    // A non-fatal failure, so the test goes on; callers that parse the output then get an empty
    // text rather than error text.
    EXPECT_EQ(result.exitCode, 0) << "xdotool " << testing::PrintToString(args) << ": " << result.err;
    return result.exitCode == 0 ? result.out : "";
}

WindowProgram::WindowProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::string& display, const std::vector<std::string>& env,
                             const std::filesystem::path& log)
    : display(display), log(log) {
    // DISPLAY sends the program to this screen; the entries of env come after these two, so a
    // caller's entries follow them.
    std::vector<std::string> extra = {"DISPLAY=" + display, "WAYLAND_DISPLAY"};
    extra.insert(extra.end(), env.begin(), env.end());
    std::vector<std::string> environment = environmentWith(extra);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cArgs, cEnv;
    // The pointers lead into the strings of argv and environment, which must stay alive until
    // posix_spawn returns; both arrays end in the null entry posix_spawn requires.
    for (std::string& arg : argv) cArgs.push_back(arg.data());
    cArgs.push_back(nullptr);
    for (std::string& entry : environment) cEnv.push_back(entry.data());
    cEnv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard input is /dev/null, so the program cannot wait on a terminal; O_TRUNC means the log
    // holds only this start's output.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after fd 1 is opened on the log, so standard error goes to the same file.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // The path is used as given, with no PATH search; on failure pid stays -1, so started() is
    // false and the destructor sends no signal.
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, cArgs.data(), cEnv.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
}

WindowProgram::~WindowProgram() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        // The blocking waitpid reaps the killed child so no zombie is left behind.
        waitpid(pid, nullptr, 0);
    }
}

bool WindowProgram::running() {
    if (pid <= 0) return false;
    int status = 0;
    // WNOHANG gives 0 while the child runs; any result other than pid, an error included, counts
    // as still running.
    if (waitpid(pid, &status, WNOHANG) != pid) return true;
    pid = -1;
    // A child ended by a signal has no exit status and reports -1.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

int WindowProgram::waitForExit(std::chrono::milliseconds limit) {
    waitUntil([&] { return !running(); }, limit);
    // waitUntil's result is not needed: a pid still above 0 means running() never saw the end
    // within the limit.
    return pid > 0 ? -1 : exitCode;
}

bool WindowProgram::foundNoDisplay() const {
    return readFile(log).find("Cannot start: SDL_Init: No available video device") != std::string::npos;
}

unsigned long WindowProgram::waitForWindow(std::chrono::milliseconds limit) {
    unsigned long window = 0;
    waitUntil(
        [&] {
            // Any "Cannot start:" line ends the wait at once with window still 0, instead of
            // waiting the whole limit while an error box waits for a player.
            if (!running() || readFile(log).find("Cannot start:") != std::string::npos) return true;
            const ProcessResult found =
                runProcess({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^HALCYON Installer$"},
                           std::chrono::seconds(10), {"DISPLAY=" + display});
            // stoul reads the first id in the output and stops at its newline.
            if (found.exitCode == 0 && !found.out.empty()) window = std::stoul(found.out);
            return window != 0;
        },
        limit);
    return window;
}

ProgramOnScreen::ProgramOnScreen() = default;
ProgramOnScreen::ProgramOnScreen(ProgramOnScreen&&) noexcept = default;
ProgramOnScreen& ProgramOnScreen::operator=(ProgramOnScreen&&) noexcept = default;
ProgramOnScreen::~ProgramOnScreen() = default;

ProgramOnScreen startOnScreen(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env, const std::filesystem::path& log,
                              std::chrono::milliseconds limit, int width, int height) {
    ProgramOnScreen started;
    // At most two attempts; only the no-display case reaches the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The old program goes first, so its destructor kills it while its screen still exists,
        // before the new screen replaces the old one.
        started.program.reset();
        started.screen = std::make_unique<VirtualScreen>(width, height);
        if (!started.screen->running()) {
            ADD_FAILURE() << "Xvfb did not start";
            break;
        }
        started.program = std::make_unique<WindowProgram>(program, args, started.screen->display(), env, log);
        if (!started.program->started()) {
            ADD_FAILURE() << program << " did not start";
            break;
        }
        started.window = started.program->waitForWindow(limit);
        // Retry only when no window showed, this was the first attempt, and the log names the
        // no-display error; any other outcome is returned as it is.
        if (started.window != 0 || attempt == 2 || !started.program->foundNoDisplay()) break;
        // The log is printed here because the next WindowProgram opens the same path with O_TRUNC
        // and wipes it.
        std::cout << "The program found no display on a fresh screen; once more on a new one. Its log:\n"
                  << readFile(log);
    }
    return started;
}

}  // namespace halcyon::test
