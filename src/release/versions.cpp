/*
 * Orders version strings and checks requirement terms. compareVersions drops build metadata after
 * "+", splits the rest at the first "-" into core and pre-release, and compares the cores first.
 * dottedCompare walks both strings part by part with PartReader: numeric parts compare by value
 * and sort before text parts, and text parts compare bytewise. satisfiesRequirement splits a
 * requirement at spaces, and each term must hold through termHolds, which calls compareVersions.
 */
#include "release/versions.h"

#include <cstdint>

#include "base/text.h"

namespace halcyon {
namespace {

// The limit passed to parseDecimal; a part it doesn't accept as a number within this limit is
// compared as text.
constexpr std::uint64_t kLargestNumber = 1000000000000ULL;  // 10^12

// Walks the dot-separated parts of one string. A string that is used up
// keeps yielding empty parts, which read as the number 0 (so an empty part
// after a final "." needs no visit of its own).
class PartReader {
public:
    explicit PartReader(std::string_view text) : text(text) {}

    bool usedUp() const { return position >= text.size(); }

    std::string_view next() {
        if (usedUp()) return {};
        const std::size_t dot = text.find('.', position);
        const std::size_t end = dot == std::string_view::npos ? text.size() : dot;
        const std::string_view part = text.substr(position, end - position);
        position = dot == std::string_view::npos ? text.size() : dot + 1;
        return part;
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

// The part's numeric value, or nothing when it is a text part.
bool numericValue(std::string_view part, std::uint64_t& value) {
    const std::optional<std::uint64_t> parsed = parseDecimal(part, kLargestNumber);
    value = parsed.value_or(0);
    return parsed.has_value();
}

int compareBytes(std::string_view x, std::string_view y) {
    const std::size_t common = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(x[i]);
        const auto b = static_cast<unsigned char>(y[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

int dottedCompare(std::string_view x, std::string_view y) {
    PartReader left(x);
    PartReader right(y);
    // Loops while either string has parts left; the shorter one keeps yielding empty parts until
    // the longer one is used up.
    while (!left.usedUp() || !right.usedUp()) {
        const std::string_view a = left.next();
        const std::string_view b = right.next();
        std::uint64_t valueA = 0;
        std::uint64_t valueB = 0;
        const bool numberA = numericValue(a, valueA);
        const bool numberB = numericValue(b, valueB);
        // Numbers compare by value, so "1.10" sorts after "1.9", where a byte comparison would put
        // it before.
        if (numberA && numberB) {
            if (valueA != valueB) return valueA < valueB ? -1 : 1;
        } else if (numberA != numberB) {
            // A numeric part sorts before a text part: in "1.2" against "1.beta", 2 is a number
            // and beta is not, so the result is -1.
            return numberA ? -1 : 1;
        } else {
            // Unsigned bytes, with a prefix first: "alpha" before "beta", and "rc" before "rc1".
            const int result = compareBytes(a, b);
            if (result != 0) return result;
        }
    }
    return 0;
}

std::string_view withoutBuild(std::string_view version) {
    const std::size_t plus = version.find('+');
    return plus == std::string_view::npos ? version : version.substr(0, plus);
}


bool termHolds(std::string_view version, std::string_view term) {
    // Two-character operators are tried first so that ">=1" isn't read as ">" with operand "=1". A
    // term with no operator gets an empty op and means equality.
    static constexpr std::string_view kOperators[] = {">=", "<=", ">", "<", "="};
    std::string_view op;
    for (std::string_view candidate : kOperators) {
        if (term.starts_with(candidate)) {
            op = candidate;
            break;
        }
    }
    const std::string_view operand = term.substr(op.size());
    // The operand must start with a digit, so an empty operand, a lone ">=" or ">=x" fails the
    // term and the whole requirement.
    if (operand.empty() || !isAsciiDigit(operand.front())) return false;
    const int c = compareVersions(version, operand);
    if (op == ">=") return c >= 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    if (op == "<") return c < 0;
    return c == 0;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
    // Build metadata never affects order: "1.0+a" and "1.0+b" compare equal.
    a = withoutBuild(a);
    b = withoutBuild(b);
    const std::size_t dashA = a.find('-');
    const std::size_t dashB = b.find('-');
    const bool preA = dashA != std::string_view::npos;
    const bool preB = dashB != std::string_view::npos;
    const int core = dottedCompare(a.substr(0, dashA), b.substr(0, dashB));
    if (core != 0) return core;
    // With equal cores, the one with a pre-release sorts first: "1.0-rc.1" comes before "1.0".
    if (preA != preB) return preA ? -1 : 1;
    if (!preA) return 0;
    // Both have pre-releases, so the text after each first dash decides: "rc.1" against "rc.2"
    // gives -1.
    return dottedCompare(a.substr(dashA + 1), b.substr(dashB + 1));
}

std::string displayVersion(std::string_view version) { return std::string(withoutBuild(version)); }

bool satisfiesRequirement(std::string_view version, std::string_view requirement) {
    std::string_view rest = stripSpaces(requirement);
    // Each round takes the text before the next space as a term, then strips the spaces after it.
    // An empty or all-space requirement holds for any version.
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view term = rest.substr(0, space);
        if (!termHolds(version, term)) return false;
        rest = space == std::string_view::npos ? std::string_view() : stripSpaces(rest.substr(space));
    }
    return true;
}

}  // namespace halcyon
