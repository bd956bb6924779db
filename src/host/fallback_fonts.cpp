/*
 * Reads the fallback font files for the fonts code, and scans a UTF-8 path for characters that
 * call for the Chinese, Japanese and Korean faces.
 */
#include "host/fallback_fonts.h"

#include <cstdint>
#include <utility>

#include "files/paths.h"
#include "files/safe_file.h"

namespace halcyon {

std::vector<LoadedFallbackFont> loadFallbackFonts(bool wantCjk) {
    std::vector<LoadedFallbackFont> loaded;
    for (FallbackFont& face : fallbackFontFiles(wantCjk)) {
        std::string bytes, message;
        if (!readWholeFile(pathFromUtf8(face.path), bytes, message)) bytes.clear();
        // A face whose file could not be read stays in the list with empty bytes; the message is
        // dropped.
        loaded.push_back({std::move(face), std::move(bytes)});
    }
    return loaded;
}

bool pathNeedsCjkFonts(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t value = lead;
        if (lead >= 0xF0) {
            length = 4, value = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3, value = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2, value = lead & 0x1F;
        }
        std::size_t next = i + 1;
        for (; next < i + length && next < text.size(); ++next)
            value = value * 64 + (static_cast<unsigned char>(text[next]) & 0x3F);
        // E4 B8 AD builds 4, then 0x138, then 0x4E2D and returns true; C3 A9 builds only 0xE9,
        // below 0x800, and is skipped; a stray continuation byte counts as a one-byte character
        // and is skipped too.
        if (length > 1 && value >= 0x800 && !(value >= 0x2000 && value <= 0x206F)) return true;
        i = next;
    }
    return false;
}

}  // namespace halcyon
