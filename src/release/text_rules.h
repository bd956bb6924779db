// Small text helpers shared by the version and label rules.
#pragma once

#include <string_view>

namespace halcyon {

// Requirements and labels trim spaces only, not other white space.
inline std::string_view stripSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace halcyon
