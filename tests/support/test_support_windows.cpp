#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "support/test_support.h"

namespace halcyon::test {
namespace fs = std::filesystem;

ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    // An empty value removes the variable.
    _putenv_s(name, value != nullptr ? value : "");
}

ScopedEnv::~ScopedEnv() { _putenv_s(name, previous ? previous->c_str() : ""); }

TempDir::TempDir() {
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

std::string systemPath(const std::string& posixPath) {
    if (!posixPath.starts_with('/')) return posixPath;
    std::string path = "C:" + posixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace halcyon::test
