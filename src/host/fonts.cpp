/*
 * Adds the embedded fonts to Dear ImGui's font atlas and merges the fallback faces into the two
 * plain Noto weights only, so the extra-bold and pixel fonts show just their own glyphs. The atlas
 * is told it owns neither the embedded nor the fallback bytes, so it never frees them, and the
 * caller keeps the fallback strings alive as long as the atlas may read them.
 */
#include "host/fonts.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include "host/asset_bytes.h"
#include "host/fallback_fonts.h"

namespace halcyon {
namespace {

ImFont* addEmbedded(const assets::AssetBytes& bytes, bool pixelFont) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes belong to the program
    if (pixelFont) {
        config.PixelSnapH = true;  // crisp pixel edges
        config.OversampleH = 1;
        config.OversampleV = 1;
    }
    return ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data),
                                                       static_cast<int>(bytes.size), 0.0f, &config);
}

// A null font gets nothing merged; a face whose bytes are empty or that the atlas rejects is
// logged and skipped, and the font keeps its own glyphs.
void mergeFallbacks(ImFont* font, const std::vector<LoadedFallbackFont>& fallbacks) {
    if (!font) return;
    for (const LoadedFallbackFont& fallback : fallbacks) {
        ImFontConfig config;
        config.MergeMode = true;
        config.FontNo = fallback.face.index;
        config.DstFont = font;
        config.FontDataOwnedByAtlas = false;  // one copy of the file serves every font it is merged into
        if (fallback.bytes.empty() ||
            !ImGui::GetIO().Fonts->AddFontFromMemoryTTF(const_cast<char*>(fallback.bytes.data()),
                                                        static_cast<int>(fallback.bytes.size()), 0.0f, &config))
            SDL_Log("Fallback font not loaded: %s", fallback.face.path.c_str());
    }
}

}  // namespace

bool loadFonts(FontSlot (&slots)[kFontCount], const std::vector<LoadedFallbackFont>& fallbacks, std::string& error) {

    // The first font added is also Dear ImGui's default.
    slots[NotoRegular] = {addEmbedded(assets::notoSansRegular, false), 1.362f};
    mergeFallbacks(slots[NotoRegular].font, fallbacks);
    slots[NotoBold] = {addEmbedded(assets::notoSansBold, false), 1.362f};
    mergeFallbacks(slots[NotoBold].font, fallbacks);
    slots[NotoExtraBold] = {addEmbedded(assets::notoSansExtraBold, false), 1.362f};
    slots[PixelRegular] = {addEmbedded(assets::pixelifySansRegular, true), 1.2f};
    slots[PixelMedium] = {addEmbedded(assets::pixelifySansMedium, true), 1.2f};
    // Checked only after every font has been added: the first empty slot fails the whole load.
    for (const FontSlot& slot : slots) {
        if (!slot.font) {
            error = "an embedded font could not be loaded";
            return false;
        }
    }
    return true;
}

}  // namespace halcyon
