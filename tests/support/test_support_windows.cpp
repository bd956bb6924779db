/*
 * Provides the same helpers on Windows, for tests run under Wine. Programs ending in .exe start
 * directly with CreateProcessW; two threads drain stdout and stderr while the parent waits on the
 * process handle. Other programs are machine programs started through a Python bridge. BridgeLink
 * listens on a loopback port and launches the bridge with that port, the optional ready prefix,
 * the extra environment entries, "--" and the argv. It then accepts the bridge's connection and
 * reads frames of a kind byte plus a big-endian length. runOnTheMachine collects 'O' and 'E'
 * frames and stops at 'X'; ChildProcess keeps 'P' as the process id and returns the payload of
 * 'R'.
 */
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <thread>

#include "files/paths.h"
#include "support/loopback.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::wstring wide(const std::string& text) { return pathFromUtf8(text).native(); }

// u8string yields char8_t units, copied byte for byte into a std::string.
std::string narrow(const std::wstring& text) {
    const std::u8string utf8 = fs::path(text).u8string();
    return std::string(utf8.begin(), utf8.end());
}

// Windows compares environment names and file extensions this way; tolower works on single bytes,
// so non-ASCII letters must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One argument as CommandLineToArgvW (and Wine, for programs of the machine) reads it back.
std::wstring quoted(const std::string& argument) {
    const std::wstring text = wide(argument);
    // A plain argument stays unquoted; an empty one gets quotes so it still counts as an argument.
    if (!text.empty() && text.find_first_of(L" \t\n\v\"") == std::wstring::npos) return text;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t ch : text) {
        // Backslashes are held back because their meaning depends on what follows. Before a quote
        // they are doubled, plus one that escapes the quote; a\"b becomes "a\\\"b".
        if (ch == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(ch == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += ch;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring commandLine(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& argument : argv) line += (line.empty() ? L"" : L" ") + quoted(argument);
    return line;
}

// Only the extension decides: "tool.EXE" counts, while ".exe" alone, of size 4, does not.
bool isWindowsProgram(const std::string& path) {
    return path.size() > 4 && sameName(path.substr(path.size() - 4), ".exe");
}

// Clamped at zero so that a passed deadline gives a non-blocking wait instead of a negative
// timeval.
long long millisecondsLeft(Clock::time_point deadline) {
    return std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

}  // namespace

// ---- programs of the machine under Wine, through tests/support/programs/host_bridge.py ----

class BridgeLink {
public:
    BridgeLink() = default;
    ~BridgeLink() { close(); }
    BridgeLink(const BridgeLink&) = delete;
    BridgeLink& operator=(const BridgeLink&) = delete;

    // Starts the bridge for argv and waits for it to connect back.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::string& readyPrefix, std::chrono::milliseconds timeout) {
        // The listener must exist before the bridge starts, since its port goes on the bridge's
        // command line.
        LoopbackListener listener;
        if (!listener.listening()) return false;
        std::vector<std::string> bridge = {HALCYON_PYTHON,
                                           (sourceDir() / "tests/support/programs/host_bridge.py").generic_string(),
                                           std::to_string(listener.port())};
        if (!readyPrefix.empty()) bridge.insert(bridge.end(), {"--ready", readyPrefix});
        bridge.insert(bridge.end(), extraEnv.begin(), extraEnv.end());
        bridge.push_back("--");
        bridge.insert(bridge.end(), argv.begin(), argv.end());
        std::wstring line = commandLine(bridge);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Wine runs a program of the machine without giving back a process
        // handle: the bridge's connection is the only tie to it.
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            return false;
        }
        // The handles are closed at once because nothing waits on them.
        if (process.hProcess != nullptr) CloseHandle(process.hProcess);
        if (process.hThread != nullptr) CloseHandle(process.hThread);
        const std::intptr_t accepted = listener.accept(timeout);
        if (accepted == -1) return false;
        link = static_cast<SOCKET>(accepted);
        return true;
    }

    // Reads one frame; false on a closed link or at the deadline.
    bool read(char& kind, std::string& data, Clock::time_point deadline) {
        char head[5];
        if (!readExactly(head, sizeof head, deadline)) return false;
        // Five header bytes: the kind, then the payload length, most significant byte first. For
        // example, 'O',0,0,1,2 announces a 258-byte payload.
        kind = head[0];
        const std::uint32_t size = (static_cast<std::uint32_t>(static_cast<unsigned char>(head[1])) << 24) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(head[2])) << 16) |
                                   (static_cast<std::uint32_t>(static_cast<unsigned char>(head[3])) << 8) |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(head[4]));
        data.assign(size, '\0');
        return size == 0 || readExactly(data.data(), size, deadline);
    }

    // True when nothing is waiting right now (the program still runs).
    bool quiet() const {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(link, &set);
        timeval zero{};
        // A zero timeout makes select only poll, and Windows ignores its first argument. Pending
        // data, end of stream or an error all give false.
        return select(0, &set, nullptr, nullptr, &zero) == 0;
    }

    // Tells the bridge to stop the program, waits for it to let go, then closes.
    void close() {
        if (link == INVALID_SOCKET) return;
        // Half-closing the send side signals the bridge. Reading then goes on until the bridge
        // closes its end or 15 seconds pass.
        shutdown(link, SD_SEND);
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        char buffer[4096];
        while (waitReadable(deadline) && recv(link, buffer, sizeof buffer, 0) > 0) {
        }
        closesocket(link);
        link = INVALID_SOCKET;
    }

private:
    bool waitReadable(Clock::time_point deadline) const {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(link, &set);
        const long long left = millisecondsLeft(deadline);
        // For example, 2500 ms left gives {2 s, 500000 µs}.
        timeval wait{static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
        return select(0, &set, nullptr, nullptr, &wait) > 0;
    }

    bool readExactly(char* out, std::size_t size, Clock::time_point deadline) {
        while (size > 0) {
            if (!waitReadable(deadline)) return false;
            // Each recv asks for at most 1 MiB so that the count fits in an int.
            const int n = recv(link, out, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
            if (n <= 0) return false;
            out += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    SOCKET link = INVALID_SOCKET;
};

namespace {

ProcessResult runOnTheMachine(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                              const std::vector<std::string>& extraEnv) {
    ProcessResult result;
    const auto deadline = Clock::now() + timeout;
    BridgeLink link;
    // The bridge gets its own 30 seconds to connect; the run's deadline was already counting.
    if (!link.start(argv, extraEnv, "", std::chrono::seconds(30))) return result;
    char kind = 0;
    std::string data;
    // A failed read means the link closed or the deadline passed; only the latter sets timedOut,
    // and exitCode keeps its default.
    while (link.read(kind, data, deadline)) {
        if (kind == 'O') result.out += data;
        if (kind == 'E') result.err += data;
        if (kind == 'X') {
            result.exitCode = std::atoi(data.c_str());
            return result;
        }
    }
    result.timedOut = Clock::now() >= deadline;
    return result;
}

// ---- Windows programs --------------------------------------------------------------

struct Handle {
    // Closes the handle when it leaves scope; null and INVALID_HANDLE_VALUE both count as no
    // handle.
    HANDLE value = nullptr;
    ~Handle() {
        if (value != nullptr && value != INVALID_HANDLE_VALUE) CloseHandle(value);
    }
};

// Each entry becomes NAME=value followed by a NUL, and a second NUL ends the block.
// CREATE_UNICODE_ENVIRONMENT marks the block as UTF-16.
std::wstring environmentBlock(const std::vector<std::string>& entries) {
    std::vector<std::wstring> sorted;
    for (const std::string& entry : entries) sorted.push_back(wide(entry));
    // Windows expects the block sorted by name, without regard to case.
    std::sort(sorted.begin(), sorted.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    std::wstring block;
    for (const std::wstring& entry : sorted) block += entry + L'\0';
    return block + L'\0';
}

ProcessResult runWindowsProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                                const std::vector<std::string>& extraEnv) {
    ProcessResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle outRead, outWrite, errRead, errWrite, input;
    if (!CreatePipe(&outRead.value, &outWrite.value, &inherit, 0) ||
        !CreatePipe(&errRead.value, &errWrite.value, &inherit, 0)) {
        return result;
    }
    // The parent's read ends must not be inherited, or the child would hold its own pipes open and
    // the readers would never reach the end.
    SetHandleInformation(outRead.value, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead.value, HANDLE_FLAG_INHERIT, 0);
    input.value = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                              nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.value;
    startup.hStdOutput = outWrite.value;
    startup.hStdError = errWrite.value;
    std::wstring line = commandLine(argv);
    std::wstring environment = environmentBlock(environmentWith(extraEnv));
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(wide(argv[0]).c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &startup, &process)) {
        return result;
    }
    Handle processHandle{process.hProcess};
    Handle threadHandle{process.hThread};
    // After this the child is the only writer, so ReadFile fails once it exits and both reader
    // threads finish.
    CloseHandle(outWrite.value);
    outWrite.value = nullptr;
    CloseHandle(errWrite.value);
    errWrite.value = nullptr;
    // Each pipe drains on its own thread, so a child filling one pipe cannot stall while the other
    // is read.
    auto drain = [](HANDLE pipe, std::string& into) {
        char buffer[65536];
        DWORD n = 0;
        while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
    };
    std::thread outReader(drain, outRead.value, std::ref(result.out));
    std::thread errReader(drain, errRead.value, std::ref(result.err));
    // On timeout the process is terminated and given up to 10 seconds to go, so its pipes close
    // and the joins below return.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
        result.timedOut = true;
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    outReader.join();
    errReader.join();
    DWORD code = 0;
    if (!result.timedOut && GetExitCodeProcess(process.hProcess, &code)) result.exitCode = static_cast<int>(code);
    return result;
}

using UnixFileName = char*(__cdecl*)(const wchar_t*);

}  // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    // An empty value removes the variable.
    _putenv_s(name, value != nullptr ? value : "");
}

// An empty value again means removal, which also covers a variable that was unset at construction.
ScopedEnv::~ScopedEnv() { _putenv_s(name, previous ? previous->c_str() : ""); }

TempDir::TempDir() {
    // CreateDirectoryW fails if the name already exists, so up to 100 random names are tried.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("halcyon-test-" + std::to_string(random()));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            root = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    wchar_t* block = GetEnvironmentStringsW();
    // The block is a run of NUL-terminated strings ended by an empty one; each step moves past the
    // current terminator.
    for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        const std::string text = narrow(entry);
        // Per-drive working folders ("=C:=C:\...") have no name.
        if (text.starts_with('=')) continue;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // Names compare without case here, so an extra "path=..." replaces PATH.
        for (const std::string& x : extra) replaced |= sameName(x.substr(0, x.find('=')), name);
        if (!replaced) env.push_back(text);
    }
    FreeEnvironmentStringsW(block);
    for (const std::string& x : extra) {
        if (x.find('=') != std::string::npos) env.push_back(x);
    }
    return env;
}

ProcessResult runProcess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         const std::vector<std::string>& extraEnv) {
    // An empty argv gives the default result and starts nothing.
    if (argv.empty()) return {};
    return isWindowsProgram(argv[0]) ? runWindowsProgram(argv, timeout, extraEnv)
                                     : runOnTheMachine(argv, timeout, extraEnv);
}

// The child's link is the bridge connection; destroying it runs BridgeLink::close, which tells the
// bridge to stop the program.
struct ChildProcess::Link : BridgeLink {};

ChildProcess::ChildProcess() = default;

ChildProcess::~ChildProcess() { stop(); }

std::string ChildProcess::start(const std::vector<std::string>& argv, const std::string& readyPrefix,
                                std::chrono::milliseconds timeout) {
    stop();
    link = std::make_unique<Link>();
    const auto deadline = Clock::now() + timeout;
    // The accept may use the whole timeout; the frame reads below stop at the same deadline.
    if (!link->start(argv, {}, readyPrefix, timeout)) {
        stop();
        return "";
    }
    char kind = 0;
    std::string data;
    // An 'X' frame means the program exited before its ready line, so start fails.
    while (link->read(kind, data, deadline) && kind != 'X') {
        if (kind == 'P') child = std::atoi(data.c_str());
        if (kind == 'R') return data;
    }
    stop();
    return "";
}

// With no link, or once a frame or end of stream is waiting, the program counts as ended.
bool ChildProcess::ended() const { return !link || !link->quiet(); }

void ChildProcess::stop() {
    // Resetting the link closes it, which waits up to 15 seconds for the bridge to let go.
    link.reset();
    child = -1;
}

std::string sha256OfFile(const std::string& path) {
    // sha256sum runs on the machine through the bridge, so the file's path is first turned into
    // the machine's form.
    const ProcessResult result = runProcess({"/usr/bin/sha256sum", hostPath(path)});
    return result.exitCode == 0 ? result.out.substr(0, 64) : "";
}

std::string hostPath(const fs::path& path) {
    // Under Wine, kernel32 says where a Windows path lies on the machine.
    static const auto unixFileName = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // The export is looked up once; without it the path comes back unchanged, narrowed to UTF-8.
    if (unixFileName == nullptr) return narrow(path.native());
    char* name = unixFileName(fs::absolute(path).c_str());
    if (name == nullptr) return narrow(path.native());
    // The string is copied before its buffer is freed from the process heap.
    std::string out = name;
    HeapFree(GetProcessHeap(), 0, name);
    return out;
}

// Only Wine's ntdll exports wine_get_version.
bool runningUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::string systemPath(const std::string& posixPath) {
    // Maps a POSIX path onto drive C: so "/tmp/a" becomes "C:\tmp\a"; relative paths pass
    // unchanged.
    if (!posixPath.starts_with('/')) return posixPath;
    std::string path = "C:" + posixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace halcyon::test
