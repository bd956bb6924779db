// The five embedded fonts in Dear ImGui's atlas, with the system fallbacks
// merged into the body faces.
#pragma once

#include <string>
#include <vector>

#include "host/fallback_fonts.h"

#include "host/ui_assets.h"

namespace halcyon {

// The system fonts to merge behind the body faces, for the folder names the
// window may show. Slow (the system's font list is read), so it may run on
// another thread while SDL starts.
std::vector<FallbackFont> findFallbackFonts();

// Needs a Dear ImGui context whose renderer backend is initialised.
bool loadFonts(FontSlot (&slots)[kFontCount], const std::vector<FallbackFont>& fallbacks, std::string& error);

}  // namespace halcyon
