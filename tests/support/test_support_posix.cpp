/*
 * Provides the POSIX test helpers: environment overrides that undo themselves, temporary folders,
 * one-shot processes with captured output and a deadline, and long-lived child processes that
 * announce when they are ready. runProcess forks a child in its own process group, with stdout and
 * stderr on pipes and stdin on /dev/null. It polls both pipes until they close or the deadline
 * passes, then kills the group if needed and reaps the child. ChildProcess::start forks the same
 * way and reads stdout lines until one begins with the ready prefix. It keeps the pipe's read end
 * in Link, and stop signals the group, reaps the child and closes that end.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace halcyon::test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The current value is saved before the change so the destructor can put it back; a null value
// removes the variable until then.
ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (previous) {
        setenv(name, previous->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "halcyon-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = pattern;
}

namespace {

// The pointers point into texts' own buffers, so texts must outlive the result. The trailing null
// ends the array, as execve expects of argv and envp.
std::vector<char*> cStrings(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

// Drops every variable named in extra and appends each extra entry that has '='. An entry without
// '=' only removes: extra {"HOME", "LANG=C"} drops HOME and turns LANG into LANG=C. Names compare
// case-sensitively.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra) replaced |= x.substr(0, x.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    for (const std::string& x : extra) {
        if (x.find('=') != std::string::npos) env.push_back(x);
    }
    return env;
}

ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         const std::vector<std::string>& extraEnv) {
    ProcessResult result;
    int outPipe[2];
    int errPipe[2];
    // O_CLOEXEC keeps the pipe ends out of the exec'd program; the dup2 copies on 1 and 2 lose the
    // flag, so only the standard streams stay open. If pipe2 fails, the default result is
    // returned.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return result;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(extraEnv);
    std::vector<char*> cArgs = cStrings(args);
    std::vector<char*> cEnv = cStrings(env);

    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own lets one kill(-pid) end the program and anything it started.
        setpgid(0, 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        execve(cArgs[0], cArgs.data(), cEnv.data());
        // Reached only if execve failed; _exit skips the parent's atexit handlers and stdio
        // flushing.
        _exit(127);
    }
    // The parent must close its write ends, or its reads would never see end of file after the
    // child exits.
    close(outPipe[1]);
    close(errPipe[1]);
    if (pid < 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }

    const auto deadline = Clock::now() + timeout;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buffer[65536];
    // Loops until both pipes reach end of file; a closed fd is set to -1, which poll skips.
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            break;
        }
        // A failed poll, such as an interrupted one, is retried; the deadline check above still
        // ends the loop.
        if (poll(fds, 2, static_cast<int>(left)) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also lead to a read, which returns 0 or -1 and marks the pipe
            // closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The result is -1 after a timeout or a death by signal; otherwise it is the child's exit
    // status.
    result.exitCode = WIFEXITED(status) && !result.timedOut ? WEXITSTATUS(status) : -1;
    return result;
}

struct ChildProcess::Link {
    int fd = -1;
    ~Link() {
        if (fd >= 0) close(fd);
    }
};

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() { stop(); }

std::string ChildProcess::start(const std::vector<std::string>& argv, const std::string& readyPrefix,
                                std::chrono::milliseconds timeout) {
    stop();
    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return "";
    std::vector<std::string> args = argv;
    std::vector<char*> cArgs = cStrings(args);
    child = fork();
    if (child == 0) {
        setpgid(0, 0);
        dup2(outPipe[1], 1);
        execv(cArgs[0], cArgs.data());
        _exit(127);
    }
    close(outPipe[1]);
    // The read end is stored before the fork result is checked, so the failure path and stop still
    // close it.
    link = std::make_unique<Link>();
    link->fd = outPipe[0];
    const int outFd = outPipe[0];
    if (child < 0) return "";

    const auto deadline = Clock::now() + timeout;
    std::string seen;
    char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd fd = {outFd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // At least 1 ms is passed to poll; a timeout or an error just rechecks the deadline.
        if (poll(&fd, 1, static_cast<int>(std::max<long long>(left, 1))) <= 0) continue;
        const ssize_t n = read(outFd, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
        std::size_t lineStart = 0;
        // Each complete line is checked; with prefix "port=" and output "port=8080\n", start
        // returns "8080".
        for (std::size_t end; (end = seen.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
            const std::string line = seen.substr(lineStart, end - lineStart);
            if (line.starts_with(readyPrefix)) return line.substr(readyPrefix.size());
        }
    }
    // A timeout or an early end of file stops the child, so a failed start leaves nothing running.
    stop();
    return "";
}

void ChildProcess::stop() {
    if (child > 0) {
        kill(-child, SIGTERM);
        kill(child, SIGTERM);
        int status = 0;
        // Waits up to 100 × 20 ms, about two seconds, before sending SIGKILL to the group.
        for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(20000);
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
        }
        child = -1;
    }
    link.reset();
}

// A zombie or a vanished process counts as ended.
bool ChildProcess::ended() const {
    if (child <= 0) return true;
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The search runs from the end because the command name in parentheses may itself hold ')'.
    // The state letter sits two characters past it.
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z';
}

std::string hostPath(const fs::path& path) { return path.string(); }

bool runningUnderWine() { return false; }

std::string sha256OfFile(const std::string& path) {
    const ProcessResult result = runProcess({"/usr/bin/sha256sum", path});
    return result.exitCode == 0 ? result.out.substr(0, 64) : "";
}

std::string systemPath(const std::string& posixPath) { return posixPath; }

}  // namespace halcyon::test
