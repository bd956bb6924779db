// Small text helpers: ASCII rules, UTF-8 checks and text safe to print.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace halcyon {

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text);

// The value of a text made only of the digits 0-9 (the empty text is 0), or
// nothing when another byte is in it or the value passes limit.
std::optional<std::uint64_t> parseDecimal(std::string_view digits,
                                          std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// Requirements and labels trim spaces only, not other white space.
inline std::string_view stripSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// U+0000-U+001F and U+007F: never part of a name, never printed raw.
bool hasControlCharacter(std::string_view text);

bool isValidUtf8(std::string_view text);

// For a terminal: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 become U+FFFD, so outside text can never steer the terminal.
std::string printableText(std::string_view text);

}  // namespace halcyon
