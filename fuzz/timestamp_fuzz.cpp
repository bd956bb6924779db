// Time stamps of the release list and the dates shown for them: whatever
// parseTimestamp accepts has the accepted shape, and a time the program
// writes itself (the launcher profile's "created") reads back to the same
// second.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "install/destinations/minecraft_launcher.h"
#include "release/labels.h"
#include "release/release.h"

namespace {

using namespace halcyon;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool hasDateShape(std::string_view text) {
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!isDigit(text[i])) return false;
    }
    return text[4] == '-' && text[7] == '-';
}

// The last second of year 9999: four-digit years only.
constexpr std::int64_t kLastSecond = 253402300799;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    const std::optional<std::int64_t> seconds = parseTimestamp(text);
    const std::string date = formatDate(text);
    if (!date.empty()) FUZZ_CHECK(text.size() >= 10 && hasDateShape(text));
    if (seconds) {
        FUZZ_CHECK(text.size() >= 20 && hasDateShape(text));
        FUZZ_CHECK(text[10] == 'T' || text[10] == 't');
        // A UTC time of a real calendar day names the same day and time of day.
        const bool utc = text.size() == 20 && (text[19] == 'Z' || text[19] == 'z');
        if (utc && !date.empty() && text.substr(17, 2) != "60" && *seconds >= 0) {
            const std::string written = formatProfileTime(static_cast<std::time_t>(*seconds));
            FUZZ_CHECK(written.substr(0, 10) == text.substr(0, 10));
            FUZZ_CHECK(written.substr(11, 8) == text.substr(11, 8));
        }
    }
    // Seconds taken from the input, written as the profile's time, read back.
    if (size >= 8) {
        std::int64_t raw = 0;
        for (std::size_t i = 0; i < 8; ++i) raw = static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) << 8 | data[i]);
        const std::int64_t when = static_cast<std::int64_t>(static_cast<std::uint64_t>(raw) % (kLastSecond + 1));
        const std::string written = formatProfileTime(static_cast<std::time_t>(when));
        const std::optional<std::int64_t> back = parseTimestamp(written);
        FUZZ_CHECK(back && *back == when);
        FUZZ_CHECK(!formatDate(written).empty());
    }
    return 0;
}
