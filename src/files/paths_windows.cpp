/*
 * Windows side of the path conversions. UTF-8 text goes to the wide strings the system uses, and
 * back again, through two calls each. The first call asks for the length and the second fills a
 * buffer of exactly that size.
 */
#include <windows.h>

#include "files/paths.h"

namespace halcyon {

std::filesystem::path pathFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // A failed count returns 0, which leaves wide empty and the result an empty path.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return std::filesystem::path(std::move(wide));
}

std::string pathWithSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string pathToDisplay(const std::filesystem::path& path) {
    // Forward slashes become backslashes so that every message shows a single separator style.
    std::wstring wide = path.native();
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

// A drive, a colon and a separator, or another root name: \\server, \\?\ and
// the like. A bare "C:", "C:name" or "\name" depends on the current drive.
bool isAbsolutePath(std::string_view path) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && separator(path[2]);
    // Two leading separators, in either direction, start a server or device root. So "C:/x" and
    // \\server count as absolute, while "C:x" and "\x" do not.
    return drive || (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

}  // namespace halcyon
