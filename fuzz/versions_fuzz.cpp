// Versions, requirements and their labels: the comparison is a total order
// (reflexive, antisymmetric, transitive), build metadata never counts, a
// ">=" requirement agrees with the comparison, and every label is defined.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "release/labels.h"
#include "release/versions.h"

namespace {

using namespace halcyon;

// Three versions and a requirement, one per line; missing lines are empty.
std::vector<std::string_view> lines(std::string_view text, std::size_t count) {
    // Splits off at most count-1 lines at '\n'. The rest, newlines included, becomes the last
    // part, and resize pads with empty views: "1\n2" with count 4 gives "1", "2", "", "".
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) break;
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    parts.resize(count);
    return parts;
}

// Only operands that start with a digit and hold no space are pasted into requirement texts below,
// so each pasted text stays one comparison.
bool isPlainOperand(std::string_view text) {
    return !text.empty() && text.front() >= '0' && text.front() <= '9' && text.find(' ') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> in = lines(fuzz::asText(data, size), 4);
    const std::string_view a = in[0], b = in[1], c = in[2], requirement = in[3];

    const int ab = compareVersions(a, b);
    const int bc = compareVersions(b, c);
    const int ac = compareVersions(a, c);
    FUZZ_CHECK(ab >= -1 && ab <= 1);
    FUZZ_CHECK(compareVersions(a, a) == 0);
    FUZZ_CHECK(compareVersions(b, a) == -ab);
    // Transitivity is checked for the less-or-equal chain and again for equality.
    if (ab <= 0 && bc <= 0) FUZZ_CHECK(ac <= 0);
    if (ab == 0 && bc == 0) FUZZ_CHECK(ac == 0);
    // The display form must compare equal to the version and be no longer, so it may only drop
    // parts the comparison ignores.
    FUZZ_CHECK(compareVersions(displayVersion(a), a) == 0);
    FUZZ_CHECK(displayVersion(a).size() <= a.size());

    // An empty requirement accepts every version.
    FUZZ_CHECK(satisfiesRequirement(a, ""));
    if (isPlainOperand(b)) {
        FUZZ_CHECK(satisfiesRequirement(a, ">=" + std::string(b)) == (ab >= 0));
        FUZZ_CHECK(satisfiesRequirement(a, "<" + std::string(b)) == (ab < 0));
        FUZZ_CHECK(satisfiesRequirement(a, std::string(b)) == (ab == 0));
        if (isPlainOperand(c)) {
            // Spaces around and between the two comparisons must not matter, and both comparisons
            // must hold.
            FUZZ_CHECK(satisfiesRequirement(a, " >" + std::string(b) + " <=" + std::string(c) + " ") ==
                       (ab > 0 && ac <= 0));
        }
    }
    // The result is unchecked; arbitrary requirement text only has to be handled without failing.
    satisfiesRequirement(a, requirement);

    FUZZ_CHECK(!requirementLabel(requirement).empty() || requirement.find_first_not_of(' ') == std::string_view::npos);
    channelLabel(a);
    loaderLabel(a);
    FUZZ_CHECK(toUpperAscii(a).size() == a.size());
    std::uint64_t bytes = 0;
    // Up to the first eight bytes, big-endian, become the size; shorter input gives smaller
    // numbers.
    for (std::size_t i = 0; i < size && i < 8; ++i) bytes = bytes << 8 | data[i];
    FUZZ_CHECK(!formatSize(bytes).empty() && formatSize(bytes).size() <= 31);
    // Two sizes of at most 31 characters each, plus four more.
    FUZZ_CHECK(progressDetail(bytes, bytes / 3).size() <= 31 * 2 + 4);
    return 0;
}
