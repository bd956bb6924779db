// Version ordering and requirement matching. Pure text functions: every input
// has a defined result.
#pragma once

#include <string>
#include <string_view>

namespace halcyon {

// -1 when a sorts before b, 0 when equal, 1 when after.
int compareVersions(std::string_view a, std::string_view b);

// The version without its build metadata (the text before the first "+").
std::string displayVersion(std::string_view version);

// Whether version meets every space-separated term of requirement.
bool satisfiesRequirement(std::string_view version, std::string_view requirement);

}  // namespace halcyon
