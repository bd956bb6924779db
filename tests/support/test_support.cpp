/*
 * Implements the shared test helpers shown here: removing a TempDir with all its contents, reading
 * and writing whole files, the build paths and each test's own output folder.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace halcyon::test {
namespace fs = std::filesystem;

// Errors go into error, so the destructor does not throw; the loop stops at the first one.
TempDir::~TempDir() {
    std::error_code error;
    // Tests make folders read-only on purpose; give the owner access back first.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Symlinked folders are skipped, so permissions outside the temporary folder stay
        // untouched.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root, error);
}

std::string readFile(const fs::path& path) {
    // A file that cannot be opened gives "".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, const std::string& content) {
    // Missing parent folders are created; an existing file is truncated, and a failed write
    // throws.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string installerPath() { return HALCYON_INSTALLER_BIN; }
std::string testHostInstallerPath() { return HALCYON_TESTHOST_BIN; }
std::string sampleJarPath() { return HALCYON_SAMPLE_JAR; }
fs::path sourceDir() { return HALCYON_SOURCE_DIR; }

fs::path testOutputDir() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = HALCYON_TEST_OUTPUT_DIR;
    // E.g. suite "Net" and test "Get" give "Net.Get"; outside a running test the folder is
    // "outside-a-test".
    dir /= test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    std::error_code error;
    fs::create_directories(dir, error);
    return dir;
}

}  // namespace halcyon::test
