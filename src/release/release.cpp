/*
 * Turns the release list JSON into checked Release records and picks one per profile.
 * parseReleaseList checks schemaVersion and the downloads array, then gives each object entry to
 * readEntry, which drops an entry at its first failed check, so one bad entry never fails the
 * list. pickRelease prefers stable, then beta, then alpha, and ranks within a channel by sequence,
 * publication time and version. parseTimestamp turns the time texts into seconds since 1970 for
 * both expiry and ranking.
 */
#include "release/release.h"

#include "base/json_document.h"

#include <limits>

#include "base/text.h"
#include "net/url.h"
#include "release/versions.h"

namespace halcyon {
namespace {

using Json = JsonDocument;

constexpr std::uint64_t kMaxSizeBytes = 536870912;  // 512 MiB

bool isHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }


// A JSON integer written without fraction or exponent and not below zero.
std::optional<std::uint64_t> nonNegativeInteger(const Json& value) {
    // Unsigned is checked first so values beyond the int64 range still pass; a negative signed
    // value gives nothing.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const auto signedValue = value.get<std::int64_t>();
        if (signedValue >= 0) return static_cast<std::uint64_t>(signedValue);
    }
    return std::nullopt;
}

// At least one decimal digit, nothing else, and at most 2^64 - 1.
std::optional<std::uint64_t> decimalDigits(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return parseDecimal(text);
}

// These texts become parts of file names and addresses: nothing that could
// leave its place (a separator, a dot-dot) or cut a name short (a control).
bool isSafeNamePart(const std::string& text) {
    // "1.21" and ".x" pass; ".", "..", "a/b" and "a\b" do not.
    if (text.empty() || text == "." || text == ".." || hasControlCharacter(text)) return false;
    return text.find_first_of("/\\") == std::string::npos;
}

// Needs at least one character before an extension matched case-insensitively, so "X.JAR" passes
// while ".jar", ".x.jar" and any name with '/', ':' or '\' fail.
bool acceptableFileName(const std::string& name) {
    if (name.size() <= 4 || hasControlCharacter(name)) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = lowerAscii(c);
    if (extension != ".jar") return false;
    if (name.find_first_of("/:\\") != std::string::npos) return false;
    return name.front() != '.';
}

bool acceptableAddress(const std::string& url, const ReleaseSource& source) {
    if (isAllowedUrl(url, {source.releaseHost}, false)) return true;
    if (!source.allowLoopback) return false;
    if (!isAllowedUrl(url, {}, true)) return false;
    const std::string origin = urlOrigin(url);
    return !origin.empty() && origin == urlOrigin(source.listUrl);
}

// Lowering happens only after all 64 characters are found hex, so a refused hash is left as it
// came.
bool acceptableHash(std::string& hash) {
    if (hash.size() != 64) return false;
    for (char c : hash) {
        if (!isHexDigit(c)) return false;
    }
    for (char& c : hash) c = lowerAscii(c);
    return true;
}

// Reads one entry of "downloads" and makes every check in order; nothing when
// a check fails.
std::optional<Release> readEntry(const Json& entry, const ReleaseSource& source, std::int64_t now) {
    Release release;
    release.profileId = jsonStringAt(entry, "profileId");
    release.channel = jsonStringAt(entry, "channel");
    release.minecraft = jsonStringAt(entry, "minecraft");
    release.loader = jsonStringAt(entry, "loader");
    release.releaseId = jsonStringAt(entry, "releaseId");
    release.version = jsonStringAt(entry, "version");
    release.fileName = jsonStringAt(entry, "fileName");
    release.url = jsonStringAt(entry, "url");
    release.sha256 = jsonStringAt(entry, "sha256");
    release.publishedAt = jsonStringAt(entry, "publishedAt");
    release.expiresAt = jsonStringAt(entry, "expiresAt");

    // 1. Required texts, each safe inside a name.
    for (const std::string* text : {&release.profileId, &release.minecraft, &release.loader, &release.version}) {
        // releaseId is read but never checked, and channel is checked against its three names
        // below instead.
        if (!isSafeNamePart(*text)) return std::nullopt;
    }
    // 2. Channel.
    if (release.channel != "stable" && release.channel != "beta" && release.channel != "alpha") return std::nullopt;
    // 3. File name.
    if (!acceptableFileName(release.fileName)) return std::nullopt;
    // 4. Address.
    if (!acceptableAddress(release.url, source)) return std::nullopt;
    // 5. Checksum, stored in lower case.
    if (!acceptableHash(release.sha256)) return std::nullopt;
    // 6. Size.
    const auto size = entry.find("sizeBytes");
    // A missing size drops the entry; unlike sequence, a size given as a string is refused too.
    if (size == entry.end()) return std::nullopt;
    const std::optional<std::uint64_t> sizeBytes = nonNegativeInteger(*size);
    if (!sizeBytes || *sizeBytes < 1 || *sizeBytes > kMaxSizeBytes) return std::nullopt;
    release.sizeBytes = *sizeBytes;
    // 7. Sequence: a non-negative integer or a string of decimal digits.
    const auto sequence = entry.find("sequence");
    if (sequence == entry.end()) return std::nullopt;
    std::optional<std::uint64_t> sequenceValue;
    if (sequence->is_string()) {
        // "007" gives 7; an empty string gives nothing and drops the entry.
        sequenceValue = decimalDigits(sequence->get_ref<const std::string&>());
    } else {
        sequenceValue = nonNegativeInteger(*sequence);
    }
    if (!sequenceValue) return std::nullopt;
    release.sequence = *sequenceValue;
    // 8. An unreadable publication time is forgotten, the entry stays.
    if (!release.publishedAt.empty() && !parseTimestamp(release.publishedAt)) release.publishedAt.clear();
    // 9. Expiry must be readable and strictly in the future.
    if (!release.expiresAt.empty()) {
        const std::optional<std::int64_t> expires = parseTimestamp(release.expiresAt);
        // An expiry equal to now already drops the entry, so pickRelease never sees expired
        // releases.
        if (!expires || *expires <= now) return std::nullopt;
    }
    // 10. Requirements.
    if (const auto requirements = entry.find("requirements");
        requirements != entry.end() && requirements->is_object()) {
        // For loader "fabric" the key "fabricLoader" is tried first, then "fabric".
        release.loaderRequirement = jsonStringAt(*requirements, release.loader + "Loader");
        if (release.loaderRequirement.empty()) release.loaderRequirement = jsonStringAt(*requirements, release.loader);
        release.javaRequirement = jsonStringAt(*requirements, "java");
    }
    // 11. Release notes.
    if (const auto changelog = entry.find("changelog"); changelog != entry.end() && changelog->is_object()) {
        release.changelog = jsonStringAt(*changelog, "en_us");
    }
    return release;
}

// Digits of a fixed-width field; -1 when any byte is not a digit.
int fieldValue(std::string_view text, std::size_t start, std::size_t length) {
    const std::optional<std::uint64_t> value = parseDecimal(text.substr(start, length));
    return value ? static_cast<int>(*value) : -1;
}

// Days from 1970-01-01 to a proleptic Gregorian date, counting years from
// March so that any day 1-31 in any month gives a defined result.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Trace for 1970-01-01: year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra
    // 135080, and 584388 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Months count from March: month 3 gives 0, month 1 gives (153 * 10 + 2) / 5 = 306.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Missing or unreadable times count as 0, below any release dated after 1970.
std::int64_t publicationTime(const Release& release) {
    if (release.publishedAt.empty()) return 0;
    return parseTimestamp(release.publishedAt).value_or(0);
}

// Whether candidate replaces best within one channel.
bool isBetter(const Release& candidate, const Release& best) {
    // A higher sequence always wins, whatever the dates; only equal sequences fall back to
    // publication time, then to compareVersions.
    if (candidate.sequence != best.sequence) return candidate.sequence > best.sequence;
    const std::int64_t candidateTime = publicationTime(candidate);
    const std::int64_t bestTime = publicationTime(best);
    if (candidateTime != bestTime) return candidateTime > bestTime;
    return compareVersions(candidate.version, best.version) > 0;
}

}  // namespace

std::optional<ReleaseList> parseReleaseList(std::string_view text, const ReleaseSource& source, std::int64_t now,
                                            std::string& error) {
    // error is written only on failure; dropped entries leave it untouched, and a list with no
    // usable entry is still a success.
    const Json document = parseJsonDocument(text);
    if (document.is_discarded() || !document.is_object()) {
        error = "the release list is not valid JSON";
        return std::nullopt;
    }
    const auto schema = document.find("schemaVersion");
    const bool schemaKnown = schema != document.end() &&
                             ((schema->is_number_unsigned() && schema->get<std::uint64_t>() == 1) ||
                              (schema->is_number_integer() && schema->get<std::int64_t>() == 1));
    if (!schemaKnown) {
        error = "the release list uses a format this installer does not know (schemaVersion)";
        return std::nullopt;
    }
    const auto downloads = document.find("downloads");
    if (downloads == document.end() || !downloads->is_array()) {
        error = "the release list has no downloads";
        return std::nullopt;
    }
    ReleaseList list;
    for (const Json& entry : *downloads) {
        if (!entry.is_object()) continue;
        if (std::optional<Release> release = readEntry(entry, source, now)) list.push_back(std::move(*release));
    }
    return list;
}

std::optional<Release> pickRelease(const ReleaseList& list, std::string_view profileId) {
    // A stable release for the profile wins even when a beta has a higher sequence.
    for (std::string_view channel : {"stable", "beta", "alpha"}) {
        const Release* best = nullptr;
        for (const Release& release : list) {
            if (release.profileId != profileId || release.channel != channel) continue;
            // isBetter must be strictly true, so among equal entries the first in list order
            // stays.
            if (best == nullptr || isBetter(release, *best)) best = &release;
        }
        if (best != nullptr) return *best;
    }
    return std::nullopt;
}

std::optional<std::int64_t> parseTimestamp(std::string_view text) {
    // 19 characters of date and time plus at least "Z" or an offset.
    if (text.size() < 20) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int year = fieldValue(text, 0, 4);
    const int month = fieldValue(text, 5, 2);
    const int day = fieldValue(text, 8, 2);
    const int hour = fieldValue(text, 11, 2);
    const int minute = fieldValue(text, 14, 2);
    const int second = fieldValue(text, 17, 2);
    // Second 60 is allowed and simply counts as the first second of the next minute.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    std::size_t zone = 19;
    // Fraction digits are skipped, not rounded.
    if (text[19] == '.') {
        zone = 20;
        while (zone < text.size() && isAsciiDigit(text[zone])) ++zone;
    }
    const std::string_view rest = text.substr(zone);
    std::int64_t offset = 0;
    if (rest == "Z" || rest == "z") {
        offset = 0;
    } else if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':') {
        const int offsetHours = fieldValue(rest, 1, 2);
        const int offsetMinutes = fieldValue(rest, 4, 2);
        if (offsetHours < 0 || offsetMinutes < 0) return std::nullopt;
        offset = static_cast<std::int64_t>(offsetHours) * 3600 + static_cast<std::int64_t>(offsetMinutes) * 60;
        if (rest[0] == '-') offset = -offset;
    } else {
        return std::nullopt;
    }
    return daysFromCivil(year, month, day) * 86400 + static_cast<std::int64_t>(hour) * 3600 +
           static_cast<std::int64_t>(minute) * 60 + second - offset;
}

}  // namespace halcyon
