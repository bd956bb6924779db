/*
 * Turns argv into a CommandLine. An option that takes a value consumes the next argument, and a
 * later repeat overwrites an earlier one, except --keys, which appends. Malformed or unknown
 * options stop parsing at once with a message. After the loop, cross-checks run on screens, the
 * folder's UTF-8, destinations, and options that depend on others. "" means accepted.
 */
#include "app/command_line.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/text.h"

namespace halcyon {
namespace {

constexpr const char* kKeysMessage = "--keys expects names such as tab,shift+tab,enter,space";
constexpr const char* kSizeMessage = "--size expects WIDTHxHEIGHT, at least 860x580";
constexpr const char* kScaleMessage = "--scale expects 0.5 to 4";
constexpr const char* kFolderMessage = "--folder expects a path written in UTF-8";

// Names for --screen and --expect. The default "install" is included, so omitting --screen passes.
constexpr std::array<std::string_view, 7> kScreens = {"install", "notes", "options", "choose",
                                                      "installing", "done", "failed"};

struct KeyName {
    std::string_view name;
    std::int32_t key;
};
// Dear ImGui's key numbers (ImGuiKey_Tab and friends).
constexpr std::array<KeyName, 8> kKeyNames = {{{"tab", 512},
                                               {"left", 513},
                                               {"right", 514},
                                               {"up", 515},
                                               {"down", 516},
                                               {"space", 524},
                                               {"enter", 525},
                                               {"escape", 526}}};

bool isScreen(std::string_view name) {
    for (std::string_view screen : kScreens) {
        if (screen == name) return true;
    }
    return false;
}

// Pieces between commas must each be a known key name, optionally after "shift+";
// "tab,shift+enter" appends tab, then enter with shift. An empty piece, as in ",," or a leading
// comma, fails.
bool appendKeys(std::string_view list, std::vector<ScriptedKey>& keys) {
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t comma = list.find(',', start);
        std::string_view piece = list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - start);
        if (piece.empty()) return false;
        ScriptedKey key;
        if (piece.starts_with("shift+")) {
            key.shift = true;
            piece.remove_prefix(6);
        }
        bool known = false;
        for (const KeyName& entry : kKeyNames) {
            if (entry.name == piece) {
                key.key = entry.key;
                known = true;
            }
        }
        if (!known) return false;
        keys.push_back(key);
        if (comma == std::string_view::npos) break;
        // With "tab," the next start equals the size, so the loop ends and the list is accepted.
        start = comma + 1;  // one trailing comma ends the loop here
    }
    return true;
}

// Base-10 integer using up the whole text: digits after at most one "-".
bool parseWholeInt(std::string_view text, long long& value) {
    std::string_view digits = text;
    if (digits.starts_with('-')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Clamping stops overflow on long digit runs; any value this large fails every range check
        // anyway.
        if (value > 1000000000LL) value = 1000000000LL;  // far out of range either way
    }
    if (text.starts_with('-')) value = -value;
    return true;
}

bool parseSize(std::string_view text, std::int32_t& width, std::int32_t& height) {
    const std::size_t x = text.find('x');
    if (text.empty() || x == std::string_view::npos) return false;
    long long w = 0;
    long long h = 0;
    if (!parseWholeInt(text.substr(0, x), w) || !parseWholeInt(text.substr(x + 1), h)) return false;
    // "1000x640" passes. "800x600" fails on width, and "1000x" fails because the height text is
    // empty.
    if (w < 860 || w > 8192 || h < 580 || h > 8192) return false;
    width = static_cast<std::int32_t>(w);
    height = static_cast<std::int32_t>(h);
    return true;
}

// strtod reads hexadecimal floats and skips leading spaces, which the option
// does not accept, so the allowed shape is checked first.
bool parseScale(const char* text, float& scale) {
    const char* p = text;
    if (*p == '-') ++p;
    const bool digitOrPoint = (*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9');
    const bool word = strncasecmp(p, "inf", 3) == 0 || strncasecmp(p, "nan", 3) == 0;
    if (!digitOrPoint && !word) return false;
    // A leading "0x" is refused before strtod, which would read it as a hexadecimal number.
    if (digitOrPoint && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        // "0x..." reads as 0 followed by ignored characters.
        scale = 0.0f;
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text) return false;
    // A leading "-" passes the shape check, but any negative value fails here.
    if (!(value >= 0.5 && value <= 4.0)) return false;  // also refuses nan
    scale = static_cast<float>(value);
    return true;
}

bool isDestination(std::string_view name) { return parseDestination(name).has_value(); }

}  // namespace

// Returns the first LauncherKind, counting from 0, whose command name matches exactly.
std::optional<LauncherKind> parseDestination(std::string_view name) {
    for (int i = 0; i < kLauncherKindCount; ++i) {
        const auto kind = static_cast<LauncherKind>(i);
        if (launcherCommandName(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine) {
    CommandLine& c = commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Options with values are only recognised when another argument follows, so a trailing
        // "--screen" ends as an unknown argument.
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : nullptr;
        std::string* textOption = nullptr;
        if (hasValue) {
            if (arg == "--screenshot") textOption = &c.screenshot;
            else if (arg == "--screen") textOption = &c.screen;
            else if (arg == "--destination") textOption = &c.destination;
            else if (arg == "--home") textOption = &c.home;
            else if (arg == "--manifest-url") textOption = &c.manifestUrl;
            else if (arg == "--install-to") textOption = &c.installTo;
            else if (arg == "--folder") textOption = &c.folder;
        }
        if (textOption != nullptr) {
            *textOption = value;
            // Skips the consumed value so it is not read as an option.
            ++i;
        } else if (arg == "--no-profile") {
            c.noProfile = true;
        } else if (hasValue && arg == "--expect") {
            c.expect = value;
            ++i;
        } else if (hasValue && arg == "--keys") {
            if (!appendKeys(value, c.keys)) return kKeysMessage;
            ++i;
        } else if (hasValue && arg == "--size") {
            if (!parseSize(value, c.width, c.height)) return kSizeMessage;
            ++i;
        } else if (hasValue && arg == "--scale") {
            if (!parseScale(value, c.scale)) return kScaleMessage;
            ++i;
        } else {
            return "unknown argument: " + std::string(arg);
        }
    }

    // Checked after the loop, so only the last --screen given is validated.
    if (!isScreen(c.screen)) return "unknown screen: " + c.screen;
    // The folder ends up inside files that launchers read as UTF-8.
    if (!isValidUtf8(c.folder)) return kFolderMessage;
    if (!c.expect.empty() && !isScreen(c.expect)) return "unknown screen: " + c.expect;
    if (!c.destination.empty() && !isDestination(c.destination)) return "unknown destination: " + c.destination;
    // --keys and --expect only act in screenshot mode.
    if (c.screenshot.empty() && (!c.keys.empty() || !c.expect.empty())) return "--keys and --expect need --screenshot";
    // The message lists destination names that must match the launcher command names
    // parseDestination accepts.
    if (!c.installTo.empty() && (!isDestination(c.installTo) || c.folder.empty()))
        return "--install-to needs a destination (minecraft, curseforge, modrinth, prism, folder) and --folder";
    return "";
}

}  // namespace halcyon
