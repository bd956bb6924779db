// The hand-off to the Modrinth App on Windows: the handler the app registers
// for modrinth:// addresses names the program, which is started with the
// pack as its one argument.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "files/paths.h"
#include "install/destinations/modrinth_handoff.h"
#include "support/test_support.h"

namespace halcyon::test {
namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kHandlerKey = L"Software\\Classes\\modrinth";
constexpr const wchar_t* kCommandKey = L"Software\\Classes\\modrinth\\shell\\open\\command";

// The stand-in program, built beside this test program.
fs::path recorderProgram() {
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(std::wstring(self, length)).parent_path() / L"record_arguments.exe";
}

class ModrinthHandoffWindows : public testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kHandlerKey);
        record = dir / "recorded.txt";
        ASSERT_TRUE(SetEnvironmentVariableW(L"HALCYON_RECORDED_ARGUMENTS", record.c_str()));
        ASSERT_TRUE(fs::exists(recorderProgram())) << pathToDisplay(recorderProgram());
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kHandlerKey);
        SetEnvironmentVariableW(L"HALCYON_RECORDED_ARGUMENTS", nullptr);
    }

    static void registerHandler(const std::wstring& command) {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kCommandKey, nullptr, REG_SZ, command.c_str(),
                                  static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // What the started program wrote down, once it has (empty after 20 s).
    std::string recorded() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(record) ? readFile(record) : std::string();
    }

    TempDir dir;
    fs::path record;
};

TEST_F(ModrinthHandoffWindows, StartsTheRegisteredProgramWithThePack) {
    // A folder name with a space and a letter outside ASCII, as players' names have.
    const fs::path folder = dir.path() / pathFromUtf8("Pl\xC3\xA4yer packs");
    fs::create_directories(folder);
    const fs::path pack = folder / "halcyon-1.0.3.mrpack";
    writeFile(pack, "pack");
    const fs::path recorder = recorderProgram();
    const std::wstring forms[] = {
        L"\"" + recorder.native() + L"\" \"%1\"",  // as the app registers itself
        L"\"" + recorder.native() + L"\"",         // the program alone
    };
    for (const std::wstring& command : forms) {
        fs::remove(record);
        registerHandler(command);
        ASSERT_TRUE(openInModrinthApp(pathToDisplay(pack)));
        EXPECT_EQ(recorded(), pathToDisplay(pack) + "\n");
    }
}

TEST_F(ModrinthHandoffWindows, RefusesWithoutAProgramToStart) {
    const fs::path pack = dir / "halcyon-1.0.3.mrpack";
    writeFile(pack, "pack");
    EXPECT_FALSE(openInModrinthApp(pathToDisplay(pack))) << "no handler registered";
    registerHandler(L"\"" + (dir / "missing" / "Modrinth App.exe").native() + L"\" \"%1\"");
    EXPECT_FALSE(openInModrinthApp(pathToDisplay(pack))) << "the registered program is gone";
    registerHandler(L"");
    EXPECT_FALSE(openInModrinthApp(pathToDisplay(pack))) << "an empty command";
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
}  // namespace halcyon::test
