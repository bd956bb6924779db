// The command line: the input is an argument vector (arguments separated by
// NUL bytes). An accepted command line holds only values the program can
// use; a refused one always says why.
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "base/text.h"
#include "fuzz_support.h"

namespace {

using namespace halcyon;

// True only for the seven screen names in this list; used for both the starting screen and the
// expected screen.
bool isScreen(const std::string& name) {
    for (const char* screen : {"install", "notes", "options", "choose", "installing", "done", "failed"}) {
        if (name == screen) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    std::vector<std::string> arguments = {"halcyon-installer"};
    // The input is split at each NUL, so "a\0b" gives "a" and "b", and a trailing NUL gives a last
    // empty argument ("a\0" gives "a" and ""). An empty input adds nothing after the program name.
    for (std::size_t start = 0; start <= text.size() && !text.empty();) {
        const std::size_t end = text.find('\0', start);
        arguments.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The pointers point into the strings in arguments, which must not change while parsing runs.
    // The list ends with nullptr, as a real argv does.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    CommandLine commandLine;
    const std::string refusal = parseCommandLine(static_cast<int>(arguments.size()), argv.data(), commandLine);
    // Only accepted command lines reach the checks below.
    if (!refusal.empty()) return 0;
    FUZZ_CHECK(isScreen(commandLine.screen));
    FUZZ_CHECK(commandLine.expect.empty() || isScreen(commandLine.expect));
    FUZZ_CHECK(commandLine.destination.empty() || parseDestination(commandLine.destination).has_value());
    // An install target must parse as a destination and come with a non-empty folder.
    FUZZ_CHECK(commandLine.installTo.empty() ||
               (parseDestination(commandLine.installTo).has_value() && !commandLine.folder.empty()));
    FUZZ_CHECK(isValidUtf8(commandLine.folder));
    FUZZ_CHECK(commandLine.width >= 860 && commandLine.width <= 8192);
    FUZZ_CHECK(commandLine.height >= 580 && commandLine.height <= 8192);
    // A scale is either zero or between 0.5 and 4.
    FUZZ_CHECK(commandLine.scale == 0.0f || (commandLine.scale >= 0.5f && commandLine.scale <= 4.0f));
    // Scripted keys are only accepted together with a screenshot, and each key code lies in
    // 512..526.
    FUZZ_CHECK(commandLine.keys.empty() || !commandLine.screenshot.empty());
    for (const ScriptedKey& key : commandLine.keys) FUZZ_CHECK(key.key >= 512 && key.key <= 526);
    return 0;
}
