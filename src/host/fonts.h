// The five embedded fonts in Dear ImGui's atlas, with the system fallbacks
// merged into the body faces.
#pragma once

#include <string>
#include <vector>

#include "host/fallback_fonts.h"

#include "host/ui_assets.h"

namespace halcyon {

// Needs a Dear ImGui context whose renderer backend is initialised. The
// fallbacks (fallbackFontFiles) are merged behind the body faces.
bool loadFonts(FontSlot (&slots)[kFontCount], const std::vector<FallbackFont>& fallbacks, std::string& error);

}  // namespace halcyon
