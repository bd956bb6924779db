// The Modrinth App's registration as the XDG folders hold it: a MIME list
// naming a desktop entry for modrinth:// addresses, and that entry. The
// input is the list, a line "#--", then the entry (without that line: the
// entry alone, named by a fixed list). The program found is an absolute
// path of an executable file, or nothing; it is never started here.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "install/destinations/modrinth_handoff.h"

namespace {

using namespace halcyon;

constexpr std::string_view kSeparator = "\n#--\n";
constexpr std::string_view kDefaultList = "[Default Applications]\nx-scheme-handler/modrinth=ModrinthApp.desktop\n";

const fuzz::ScratchFolder& scratch() {
    static const fuzz::ScratchFolder folder;
    return folder;
}

bool isExecutableFile(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Only the scratch folder counts, and a bare name is found in its bin folder.
    const std::string root = scratch().path().string();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root + "/none").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root + "/none").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "Fuzz", 1);
    setenv("PATH", (root + "/bin:relative/bin").c_str(), 1);
    // From inside the scratch folder a relative path could name its program.
    if (chdir(root.c_str()) != 0) std::abort();
    fuzz::writeTestFile(scratch().path() / "bin" / "modrinth-app", "#!/bin/sh\nexit 0\n");
    chmod((root + "/bin/modrinth-app").c_str(), 0755);
    // Only reachable through the relative PATH entry, which must not count.
    fuzz::writeTestFile(scratch().path() / "relative" / "bin" / "other-app", "#!/bin/sh\nexit 0\n");
    chmod((root + "/relative/bin/other-app").c_str(), 0755);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const std::size_t separator = text.find(kSeparator);
    const std::string_view list = separator == std::string_view::npos ? kDefaultList : text.substr(0, separator);
    const std::string_view entry =
        separator == std::string_view::npos ? text : text.substr(separator + kSeparator.size());
    // The list goes where the desktop's own list is looked for first, or the
    // plain one, so that both names are read.
    const auto& root = scratch().path();
    const char* listName = size % 2 == 0 ? "mimeapps.list" : "fuzz-mimeapps.list";
    if (!fuzz::writeTestFile(root / "config" / listName, list) ||
        !fuzz::writeTestFile(root / "data" / "applications" / "ModrinthApp.desktop", entry)) {
        std::abort();
    }
    const std::string program = modrinthHandlerProgram();
    FUZZ_CHECK(program.empty() || (program.front() == '/' && isExecutableFile(program)));
    std::remove((root / "config" / listName).c_str());
    return 0;
}
