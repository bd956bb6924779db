// Small helpers every test program shares: temporary folders, files and
// child processes with bounded time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halcyon::test {

// Sets an environment variable (nullptr unsets it) for one scope and puts
// the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return root; }
    std::filesystem::path operator/(const std::string& part) const { return root / part; }

private:
    std::filesystem::path root;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& content);

struct ProcessResult {
    int exitCode = -1;  // -1 when killed or not started
    bool timedOut = false;
    std::string out;
    std::string err;
};

// This process's environment with NAME=VALUE entries put in and bare NAME
// entries taken out.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra);

// Runs argv[0] (a path) with the given arguments and extra NAME=VALUE
// environment entries (a bare NAME takes that variable out); stdout and stderr
// are captured; killed after timeout. On Windows a program whose name does not
// end in ".exe" is one of the machine running Wine (python3, sha256sum).
ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = std::chrono::seconds(120),
                         const std::vector<std::string>& extraEnv = {});

// A background child (a server); killed with its process group on destruction.
// On Windows it is a program of the machine running Wine.
class ChildProcess {
public:
    ChildProcess();
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv; its stdout is read until a line equal to readyPrefix...
    // appears, and the rest of that line is returned (for example the port).
    // Returns "" and stops the child when it does not say so within timeout.
    std::string start(const std::vector<std::string>& argv, const std::string& readyPrefix,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
    void stop();
    pid_t pid() const { return child; }
    // True once the child has exited (or when none runs).
    bool ended() const;

private:
    struct Link;  // how the child's output reaches this process
    pid_t child = -1;
    std::unique_ptr<Link> link;
};

// A path as the programs of the machine see it: under Wine, "Z:\tmp\x"
// becomes "/tmp/x"; unchanged elsewhere.
std::string hostPath(const std::filesystem::path& path);

// True in a Windows program that Wine runs.
bool runningUnderWine();

// SHA-256 of a file by coreutils' sha256sum, a reader independent of ours.
std::string sha256OfFile(const std::string& path);

// The installer programs built with the default settings and with the test settings.
std::string installerPath();
std::string testHostInstallerPath();
std::string sampleJarPath();
std::filesystem::path sourceDir();

// An example path written the POSIX way ("/home/p/.minecraft") in this
// system's own form: unchanged on Linux, "C:\home\p\.minecraft" on Windows.
// Texts that do not start with '/' are no paths and stay as they are.
std::string systemPath(const std::string& posixPath);

// A folder of the running test's own under the build's test-output folder,
// for what a failure leaves to look at (made on first use).
std::filesystem::path testOutputDir();

}  // namespace halcyon::test
