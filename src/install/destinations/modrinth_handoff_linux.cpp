// Starting the Modrinth App with a pack on Linux: the desktop entry that the
// XDG MIME associations name for modrinth:// addresses gives the program,
// which is started directly (no shell) with the pack as its only argument.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "install/destinations/modpack.h"
#include "install/destinations/modrinth_handoff.h"

extern char** environ;

namespace halcyon {
namespace {

constexpr std::string_view kSchemeType = "x-scheme-handler/modrinth";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> splitList(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::string_view part = text.substr(0, end);
        if (!part.empty()) parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parts;
}

// An XDG base folder: the variable when it holds an absolute path, else the default.
std::string baseFolder(const char* variable, const std::string& fallback) {
    const std::string value = environment(variable);
    return !value.empty() && value.front() == '/' ? value : fallback;
}

std::vector<std::string> baseFolders(const char* variable, std::string_view fallback) {
    std::vector<std::string> folders;
    for (const std::string& folder : splitList(environment(variable), ':')) {
        if (folder.front() == '/') folders.push_back(folder);
    }
    return folders.empty() ? splitList(fallback, ':') : folders;
}

struct XdgFolders {
    std::vector<std::string> mimeListFolders;    // where mimeapps.list files live, most important first
    std::vector<std::string> applicationFolders;  // where desktop entries live, most important first
};

XdgFolders xdgFolders() {
    const std::string home = environment("HOME");
    XdgFolders folders;
    folders.mimeListFolders.push_back(baseFolder("XDG_CONFIG_HOME", home + "/.config"));
    for (const std::string& folder : baseFolders("XDG_CONFIG_DIRS", "/etc/xdg")) {
        folders.mimeListFolders.push_back(folder);
    }
    folders.applicationFolders.push_back(baseFolder("XDG_DATA_HOME", home + "/.local/share") + "/applications");
    for (const std::string& folder : baseFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) {
        folders.applicationFolders.push_back(folder + "/applications");
    }
    for (const std::string& folder : folders.applicationFolders) folders.mimeListFolders.push_back(folder);
    return folders;
}

// The desktop ids a list file gives for modrinth:// in one section, in order.
void readAssociations(const std::string& file, std::string_view section, std::vector<std::string>& ids) {
    std::ifstream in(file);
    bool inSection = false;
    for (std::string line; in && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            inSection = line == "[" + std::string(section) + "]";
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string_view key = std::string_view(line).substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
        if (key != kSchemeType) continue;
        for (std::string id : splitList(std::string_view(line).substr(equals + 1), ';')) {
            while (!id.empty() && id.front() == ' ') id.erase(0, 1);
            while (!id.empty() && id.back() == ' ') id.pop_back();
            if (!id.empty()) ids.push_back(id);
        }
    }
}

// Registered handlers, most preferred first: the defaults of every
// mimeapps.list (desktop-specific ones first), then their added
// associations, then the older defaults.list and the system's cache.
std::vector<std::string> registeredHandlers(const XdgFolders& folders) {
    std::vector<std::string> listNames;
    for (const std::string& desktop : splitList(environment("XDG_CURRENT_DESKTOP"), ':')) {
        std::string lower = desktop;
        for (char& c : lower) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        listNames.push_back(lower + "-mimeapps.list");
    }
    listNames.push_back("mimeapps.list");

    std::vector<std::string> ids;
    for (const char* section : {"Default Applications", "Added Associations"}) {
        for (const std::string& folder : folders.mimeListFolders) {
            for (const std::string& name : listNames) readAssociations(folder + "/" + name, section, ids);
        }
    }
    for (const std::string& folder : folders.applicationFolders) {
        readAssociations(folder + "/defaults.list", "Default Applications", ids);
    }
    for (const std::string& folder : folders.applicationFolders) {
        readAssociations(folder + "/mimeinfo.cache", "MIME Cache", ids);
    }
    return ids;
}

// The Exec value of a desktop entry, with the string escapes undone.
std::string execLine(const std::string& file) {
    std::ifstream in(file);
    bool inEntry = false;
    for (std::string line; in && std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || !line.starts_with("Exec")) continue;
        std::string_view rest = std::string_view(line).substr(4);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty() || rest.front() != '=') continue;
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        std::string value;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != '\\' || i + 1 == rest.size()) {
                value += rest[i];
                continue;
            }
            const char next = rest[++i];
            value += next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        return value;
    }
    return {};
}

bool isExecutableFile(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A bare program name is looked up in PATH, as desktop entries intend; any
// other must be a full path, never one relative to wherever we were started.
std::string locateProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos) {
        return program.front() == '/' && isExecutableFile(program) ? program : std::string();
    }
    for (const std::string& folder : splitList(environment("PATH"), ':')) {
        const std::string candidate = folder + "/" + program;
        if (folder.front() == '/' && isExecutableFile(candidate)) return candidate;
    }
    return {};
}

// Starts program with one argument in a session of its own; a detached
// thread collects its exit status so it never lingers as a zombie.
bool startDetached(const std::string& program, const std::string& argument) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string programArg = program;
    std::string packArg = argument;
    char* argv[] = {programArg.data(), packArg.data(), nullptr};
    pid_t child = -1;
    const int result = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0) return false;
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread for the reaper: the app still runs; only its exit status stays uncollected.
    }
    return true;
}

}  // namespace

// The first registered handler whose desktop entry exists decides.
std::string modrinthHandlerProgram() {
    const XdgFolders folders = xdgFolders();
    for (const std::string& id : registeredHandlers(folders)) {
        if (id.find('/') != std::string::npos) continue;
        for (const std::string& folder : folders.applicationFolders) {
            const std::string entry = folder + "/" + id;
            struct stat info{};
            if (stat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            return locateProgram(programFromCommand(execLine(entry)));
        }
    }
    return {};
}

bool openInModrinthApp(const std::string& packPath) {
    const std::string program = modrinthHandlerProgram();
    return !program.empty() && startDetached(program, packPath);
}

}  // namespace halcyon
