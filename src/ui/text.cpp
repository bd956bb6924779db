/*
 * Measures, draws, wraps and middle-shortens text in a TextStyle on ImGui draw lists. Untracked
 * text goes straight to ImGui's CalcTextSizeA and AddText. Tracked text is walked one UTF-8
 * character at a time by forEachCharacter, so measureText and drawText add the same extra gap of
 * tracking × size between characters. wrapLines and fitMiddle both decide through measureText, so
 * the widths they work to match what drawText puts on screen.
 */
#include "ui/text.h"

#include <imgui_internal.h>

#include <cmath>

namespace halcyon {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

// UTF-8 continuation bytes have 10 in their two top bits.
bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Calls visit(begin, end, advance) for each character; a byte that does not
// decode counts as one character.
template <typename Visit>
void forEachCharacter(const TextStyle& style, std::string_view text, Visit visit) {
    ImFontBaked* baked = style.font->font->GetFontBaked(style.pixelSize());
    // The baked size can differ from the size asked for; scale its advances as
    // AddText and CalcTextSizeA do, so tracked and plain text agree.
    const float scale = baked->Size > 0 ? style.pixelSize() / baked->Size : 1.0f;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        unsigned int c = 0;
        // Taking the maximum with 1 guarantees the loop moves forward even if decoding consumes
        // nothing.
        const int length = std::max(ImTextCharFromUtf8(&c, at, end), 1);
        visit(at, at + length, baked->GetCharAdvance(static_cast<ImWchar>(c)) * scale);
        at += length;
    }
}

}  // namespace

float measureText(const TextStyle& style, std::string_view text) {
    if (text.empty()) return 0;
    if (style.tracking == 0)
        return style.font->font->CalcTextSizeA(style.pixelSize(), FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    float width = 0;
    int characters = 0;
    forEachCharacter(style, text, [&](const char*, const char*, float advance) {
        width += advance;
        ++characters;
    });
    // Gaps fall only between characters, so n characters get n − 1 of them. For example, 5
    // characters with tracking 0.08 at size 12 get 4 × 0.96 = 3.84 px added.
    return width + float(characters - 1) * style.tracking * style.size;
}

void drawText(ImDrawList* draw, const TextStyle& style, ImVec2 pos, std::string_view text) {
    if (text.empty()) return;
    if (style.tracking == 0) {
        draw->AddText(style.font->font, style.pixelSize(), pos, style.color, text.data(), text.data() + text.size());
        return;
    }
    float x = pos.x;
    forEachCharacter(style, text, [&](const char* begin, const char* end, float advance) {
        // Each character's position is rounded to a whole pixel, while the running x stays
        // unrounded so rounding errors don't add up along the line.
        draw->AddText(style.font->font, style.pixelSize(), ImVec2(std::round(x), pos.y), style.color, begin, end);
        x += advance + style.tracking * style.size;
    });
}

void drawTextInBand(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float height, std::string_view text) {
    // The font's pixel size stands for the text's height.
    drawText(draw, style, ImVec2(std::round(pos.x), std::round(pos.y + (height - style.pixelSize()) * 0.5f)), text);
}

void drawTextShadowed(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float height, std::string_view text,
                      ImU32 shadowColor, float offset) {
    // The shadow is drawn first, at the offset, so the text lands on top of it.
    TextStyle shadow = style;
    shadow.color = shadowColor;
    drawTextInBand(draw, shadow, ImVec2(pos.x + offset, pos.y + offset), height, text);
    drawTextInBand(draw, style, pos, height, text);
}

std::vector<std::string_view> wrapLines(const TextStyle& style, std::string_view text, float maxWidth) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? text.npos : newline - start);
        // An empty paragraph (a blank line, or empty text) still yields one empty line, so blank
        // lines keep their vertical space. Empty text gives exactly one empty line.
        if (paragraph.empty()) lines.push_back(paragraph);
        std::size_t lineStart = 0;
        while (lineStart < paragraph.size()) {
            // The first word of a line is always taken; each next one only if it still fits.
            std::size_t space = paragraph.find(' ', lineStart);
            std::size_t lineEnd = space == paragraph.npos ? paragraph.size() : space;
            while (space != paragraph.npos) {
                const std::size_t nextSpace = paragraph.find(' ', space + 1);
                const std::size_t candidateEnd = nextSpace == paragraph.npos ? paragraph.size() : nextSpace;
                // The first word is never measured, so a single word wider than maxWidth forms its
                // own line that overflows the width.
                if (measureText(style, paragraph.substr(lineStart, candidateEnd - lineStart)) > maxWidth) break;
                lineEnd = candidateEnd;
                space = nextSpace;
            }
            lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
            if (lineEnd >= paragraph.size()) break;
            lineStart = lineEnd + 1;  // only the one space at the break goes
        }
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

float drawParagraph(ImDrawList* draw, const TextStyle& style, ImVec2 pos, float width, float lineHeight,
                    std::string_view text) {
    const std::vector<std::string_view> lines = wrapLines(style, text, width);
    for (std::size_t i = 0; i < lines.size(); ++i)
        drawTextInBand(draw, style, ImVec2(pos.x, pos.y + float(i) * lineHeight), lineHeight, lines[i]);
    // The returned height is the line count times lineHeight, which callers use to place what
    // follows.
    return float(lines.size()) * lineHeight;
}

std::string fitMiddle(const TextStyle& style, std::string_view text, float maxWidth) {
    if (measureText(style, text) <= maxWidth) return std::string(text);
    // Starts by keeping half the bytes on each side. Each round drops one byte from the longer
    // side (the head on a tie), then steps back off continuation bytes so neither cut splits a
    // multi-byte character. For example, 11 bytes give head 5 and tail 6, so the tail shrinks
    // first.
    std::size_t head = text.size() / 2;
    std::size_t tail = text.size() - head;
    while (head > 0 || tail > 0) {
        std::string candidate;
        candidate.append(text.substr(0, head)).append(kEllipsis).append(text.substr(text.size() - tail));
        if (measureText(style, candidate) <= maxWidth) return candidate;
        if (head >= tail && head > 0) {
            --head;
        } else {
            --tail;
        }
        while (head > 0 && isContinuation(text[head])) --head;
        while (tail > 0 && isContinuation(text[text.size() - tail])) --tail;
    }
    // Reached only when no head and tail around the ellipsis fit, so only the ellipsis remains.
    return std::string(kEllipsis);
}

}  // namespace halcyon
