// Fallback fonts from the system's fonts folder: Segoe UI always, the
// Chinese, Japanese and Korean faces only when asked.
#include <shlobj.h>
#include <windows.h>

#include <filesystem>

#include "files/paths.h"
#include "host/fallback_fonts.h"

namespace halcyon {

std::vector<FallbackFont> fallbackFontFiles(bool wantCjk) {
    std::vector<FallbackFont> list;
    PWSTR wide = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &wide)) && wide != nullptr) folder = wide;
    CoTaskMemFree(wide);
    if (folder.empty()) return list;
    std::vector<const wchar_t*> names{L"segoeui.ttf"};
    if (wantCjk) names.insert(names.end(), {L"msyh.ttc", L"meiryo.ttc", L"malgun.ttf"});
    for (const wchar_t* name : names) {
        const std::filesystem::path file = folder / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) list.push_back({pathToDisplay(file), 0});
    }
    return list;
}

}  // namespace halcyon
