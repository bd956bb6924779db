// Stands in for a program that another one starts with arguments, such as
// the Modrinth App: writes each argument as a UTF-8 line to the file that
// HALCYON_RECORDED_ARGUMENTS names, then ends.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* target = _wgetenv(L"HALCYON_RECORDED_ARGUMENTS");
    if (target == nullptr) return 2;
    std::string lines;
    for (int i = 1; i < argc; ++i) lines += utf8(argv[i]) + "\n";
    // Written under another name first, so that a reader never sees half of it.
    const std::wstring partial = std::wstring(target) + L".part";
    FILE* file = _wfopen(partial.c_str(), L"wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
    if (std::fclose(file) != 0 || !written) return 1;
    return MoveFileExW(partial.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
