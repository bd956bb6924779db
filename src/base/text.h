// Small text helpers: ASCII rules, UTF-8 checks and text safe to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text);

// U+0000-U+001F and U+007F: never part of a name, never printed raw.
bool hasControlCharacter(std::string_view text);

bool isValidUtf8(std::string_view text);

// For a terminal: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 become U+FFFD, so outside text can never steer the terminal.
std::string printableText(std::string_view text);

}  // namespace halcyon
