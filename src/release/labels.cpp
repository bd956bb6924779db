/*
 * Turns release fields into display text: known channel and loader ids get capitalized names,
 * unknown ones pass through unchanged, a requirement with one >=, <= or = operator becomes plain
 * words, byte counts get decimal units and dates get English month names. Unreadable input falls
 * back to the input text or an empty string instead of failing.
 */
#include "release/labels.h"

#include <cmath>
#include <cstdio>

#include "base/text.h"

namespace halcyon {
namespace {


// A plain version after an operator: non-empty, starts with a digit and holds
// none of the characters that make a range.
bool isPlainVersion(std::string_view version) {
    // "0.16.5" passes; "0.16 <0.17" does not, since the space marks a range.
    return !version.empty() && isAsciiDigit(version.front()) &&
           version.find_first_of(" *,<=>^~") == std::string_view::npos;
}

int digitsValue(std::string_view digits) {
    const std::optional<std::uint64_t> value = parseDecimal(digits, 999999);
    return value ? static_cast<int>(*value) : -1;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::string channelLabel(std::string_view channel) {
    if (channel == "stable") return "Stable";
    if (channel == "beta") return "Beta";
    if (channel == "alpha") return "Alpha";
    return std::string(channel);
}

std::string loaderLabel(std::string_view loader) {
    if (loader == "fabric") return "Fabric";
    if (loader == "quilt") return "Quilt";
    if (loader == "neoforge") return "NeoForge";
    if (loader == "forge") return "Forge";
    return std::string(loader);
}

// ">= 0.16.5" becomes "0.16.5 or newer" and "=1.2" becomes "1.2"; anything else, or an operator
// followed by a range, is returned stripped but otherwise unchanged.
std::string requirementLabel(std::string_view requirement) {
    const std::string_view stripped = stripSpaces(requirement);
    std::string_view op;
    std::string_view suffix;
    if (stripped.starts_with(">=")) {
        op = ">=";
        suffix = " or newer";
    } else if (stripped.starts_with("<=")) {
        op = "<=";
        suffix = " or older";
    } else if (stripped.starts_with("=") && stripped.size() > 1) {
        op = "=";
    } else {
        return std::string(stripped);
    }
    const std::string_view version = stripSpaces(stripped.substr(op.size()));
    if (!isPlainVersion(version)) return std::string(stripped);
    return std::string(version) + std::string(suffix);
}

std::string formatSize(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    double value = static_cast<double>(bytes);
    // The test uses the value as it would be shown, so 999950 bytes is 999.95 KB, which rounds to
    // 1000.0 and moves on to "1 MB" instead of showing "1000 KB"; GB is the last unit, however
    // large.
    while (unit < 3) {
        const double rounded = unit == 0 ? std::round(value) : std::round(value * 10.0) / 10.0;
        if (rounded < 1000.0) break;
        value /= 1000.0;
        ++unit;
    }
    char text[32];
    if (unit == 0) {
        std::snprintf(text, sizeof text, "%.0f %s", std::round(value), kUnits[0]);
    } else {
        const double rounded = std::round(value * 10.0) / 10.0;
        // Whole values lose the ".0": 2000000 gives "2 MB", 1500000 gives "1.5 MB".
        const bool whole = rounded == std::floor(rounded);
        std::snprintf(text, sizeof text, whole ? "%.0f %s" : "%.1f %s", rounded, kUnits[unit]);
    }
    return text;
}

std::string formatDate(std::string_view timestamp) {
    static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    static constexpr int kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (timestamp.size() < 10 || timestamp[4] != '-' || timestamp[7] != '-') return "";
    const int year = digitsValue(timestamp.substr(0, 4));
    const int month = digitsValue(timestamp.substr(5, 2));
    const int day = digitsValue(timestamp.substr(8, 2));
    if (year < 0 || month < 1 || month > 12 || day < 1) return "";
    const int length = kMonthLengths[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day > length) return "";
    return std::string(kMonths[month - 1]) + " " + std::to_string(day) + ", " + std::to_string(year);
}

// fetch reports a total of 0 when the length is unknown, which shows here as "0 B".
std::string progressDetail(std::uint64_t received, std::uint64_t total) {
    return formatSize(received) + " of " + formatSize(total);
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace halcyon
