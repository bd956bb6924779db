// System fonts merged behind the embedded ones, so that folder names in other
// scripts still show. Portable declarations; the lookup is per system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halcyon {

struct FallbackFont {
    std::string path;  // UTF-8
    int index = 0;     // face inside the file
};

// Existing regular font files, in merge order: a face for Latin Extended, Greek
// and Cyrillic always; Chinese, Japanese and Korean faces only when asked.
std::vector<FallbackFont> fallbackFontFiles(bool wantCjk);

// A fallback face with the bytes of its file, read once for all the fonts it
// is merged into; empty bytes when the file could not be read.
struct LoadedFallbackFont {
    FallbackFont face;
    std::string bytes;
};

// fallbackFontFiles with each file read. Meant to run off the window's thread:
// a Chinese, Japanese or Korean face is tens of megabytes.
std::vector<LoadedFallbackFont> loadFallbackFonts(bool wantCjk);

// True when the text holds a character at U+0800 or above outside General
// Punctuation, which the embedded faces do not cover. Malformed bytes are fine.
bool pathNeedsCjkFonts(std::string_view text);

}  // namespace halcyon
