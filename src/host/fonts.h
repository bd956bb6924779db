// The five embedded fonts in Dear ImGui's atlas, with the system fallbacks
// merged into the body faces.
#pragma once

#include <string>
#include <vector>

#include "host/fallback_fonts.h"

#include "host/ui_assets.h"

namespace halcyon {

// Needs a Dear ImGui context whose renderer backend is initialised. The
// fallbacks (loadFallbackFonts) are merged behind the body faces; the atlas
// reads their bytes where they are, so they must outlive the context.
bool loadFonts(FontSlot (&slots)[kFontCount], const std::vector<LoadedFallbackFont>& fallbacks,
               std::string& error);

}  // namespace halcyon
