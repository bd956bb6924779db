// Putting the verified jar into a folder, and clearing out older HALCYON jars
// so the game never loads two versions side by side.
#include <filesystem>

#include "base/text.h"
#include "install/destinations/folder.h"
#include "files/paths.h"
#include "files/safe_file.h"

namespace halcyon {
namespace {

bool isOlderHalcyonJar(const std::string& lowered, const std::string& keep) {
    return lowered != keep && lowered.size() >= 8 && lowered.starts_with("halcyon-") && lowered.ends_with(".jar");
}

}  // namespace

bool copyJarInto(const std::string& folder, const std::string& fileName, const std::string& jar,
                 std::string& stepMessage) {
    namespace fs = std::filesystem;
    const fs::path directory = pathFromUtf8(folder);
    if (!writeFileSafely(directory / pathFromUtf8(fileName), jar.data(), jar.size(), stepMessage)) {
        return false;
    }

    const std::string keep = lowerAscii(fileName);
    std::error_code error;
    fs::directory_iterator it(directory, error);
    // A listing that fails part-way just ends the clean-up: the jar is in place.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = lowerAscii(pathToDisplay(it->path().filename()));
        std::error_code statusError;
        if (isOlderHalcyonJar(name, keep) && it->symlink_status(statusError).type() == fs::file_type::regular) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
    return true;
}

}  // namespace halcyon
