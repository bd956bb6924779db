/*
 * Byte-level text helpers that share one UTF-8 decoder. isValidUtf8 walks the input one sequence
 * at a time and stops at the first sequence decodeUtf8 rejects. printableText walks the same way,
 * swaps each rejected byte and each control code point for U+FFFD, and copies the rest unchanged.
 * lowerAscii and parseDecimal look only at ASCII bytes.
 */
#include "base/text.h"

namespace halcyon {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the UTF-8 sequence at text[at] and its code point; 0 when invalid.
std::size_t decodeUtf8(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // Example: E2 82 AC has lead E2, which selects length 3, minimum 0x800 and starting bits
        // 0x2. The two continuation bytes then add 0x02 and 0x2C, giving U+20AC.
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid and is never read past the end.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

std::optional<std::uint64_t> parseDecimal(std::string_view digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (!isAsciiDigit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, so value * 10 + digit never passes limit. With limit 255,
        // value 25 takes digit 5 (25 <= 25) but refuses 6 (25 > 24). The first test stops limit -
        // digit from wrapping when limit is smaller than the digit.
        if (digit > limit || value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool hasControlCharacter(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

bool isValidUtf8(std::string_view text) {
    std::uint32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decodeUtf8(text, at, codePoint);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::uint32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = decodeUtf8(text, at, codePoint);
        if (length == 0) {
            out += kReplacement;
            // Only one byte is skipped, so a valid sequence right after a stray byte is still
            // kept.
            ++at;
            continue;
        }
        // Covers C0, DEL and the C1 range; C1 characters arrive in UTF-8 as two-byte sequences, so
        // the bytes alone would miss them.
        const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
        if (control) {
            out += kReplacement;
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace halcyon
