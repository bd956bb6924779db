// The five embedded fonts in Dear ImGui's atlas, with the system fallbacks
// merged into the body faces.
#pragma once

#include <string>

#include "host/ui_assets.h"

namespace halcyon {

// Needs a Dear ImGui context whose renderer backend is initialised.
bool loadFonts(FontSlot (&slots)[kFontCount], std::string& error);

}  // namespace halcyon
