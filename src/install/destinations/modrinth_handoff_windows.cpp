// The Modrinth App registers itself as the handler of modrinth:// addresses;
// its program is started directly with the pack as its single argument.
#include <windows.h>

#include <string>

#include "files/paths.h"
#include "install/destinations/modpack.h"
#include "install/destinations/modrinth_handoff.h"

namespace halcyon {
namespace {

// The registered command, as UTF-8; empty when absent, not a string, or too long.
std::string registeredCommand() {
    wchar_t value[1024];
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\modrinth\\shell\\open\\command", nullptr,
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    // Only its program is used, where a slash and a backslash mean the same.
    return pathToDisplay(std::filesystem::path(std::wstring(value)));
}

}  // namespace

bool openInModrinthApp(const std::string& packPath) {
    const std::string program = programFromCommand(registeredCommand());
    if (program.empty()) return false;
    const std::filesystem::path programPath = pathFromUtf8(program);
    if (GetFileAttributesW(programPath.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    std::wstring commandLine = L"\"" + programPath.native() + L"\" \"" + pathFromUtf8(packPath).native() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace halcyon
