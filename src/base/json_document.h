// Reading and writing JSON documents: one parse that never throws and never
// recurses past a sane depth, and one layout for everything written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace halcyon {

// Keys keep the order they were read or added in.
using JsonDocument = nlohmann::ordered_json;

// Deeper documents are refused: copying or writing one recurses once per level.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Strict JSON (no comments); a discarded value when the text is not JSON,
// holds a NUL byte, or nests arrays and objects deeper than kMaxJsonDepth.
JsonDocument parseJsonDocument(std::string_view text);

// A missing key, or a value that is not a string, reads as the empty string.
std::string jsonStringAt(const JsonDocument& object, std::string_view key);

// Two-space indent and a final newline. A byte that is not UTF-8 in one of
// our own strings becomes U+FFFD instead of throwing.
std::string dumpJsonDocument(const JsonDocument& document);

// Whether arrays and objects in text nest at most limit levels deep
// (brackets inside strings do not count).
bool jsonNestingWithin(std::string_view text, std::size_t limit);

}  // namespace halcyon
