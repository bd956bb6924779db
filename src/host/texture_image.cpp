/*
 * Owns SDL textures through the move-only TextureImage and turns decoded pixels into them.
 * uploadImage chooses a path by channel count: four-channel pixels go through a temporary ABGR8888
 * surface. Three-channel pixels go through opaqueTexture, which on the software renderer converts
 * straight into a locked streaming texture of an alpha-free format the renderer lists, and
 * elsewhere uploads RGB24 to a static texture. Every texture it makes gets linear scaling.
 * drawTextureCallback later draws such a texture from a TextureDraw carried by a draw command.
 */
#include "host/texture_image.h"

#include "host/callback_target.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <string_view>
#include <utility>

namespace halcyon {

TextureImage::~TextureImage() {
    if (texture) SDL_DestroyTexture(texture);
}

// The source is left with a null texture and zero size, so only one record ever destroys the
// texture.
TextureImage::TextureImage(TextureImage&& other) noexcept
    : texture(std::exchange(other.texture, nullptr)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)) {}

TextureImage& TextureImage::operator=(TextureImage&& other) noexcept {
    // A self-move changes nothing; otherwise the held texture is destroyed before the other's is
    // taken, and the other is left empty so its destructor destroys nothing.
    if (this != &other) {
        if (texture) SDL_DestroyTexture(texture);
        texture = std::exchange(other.texture, nullptr);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
    }
    return *this;
}

namespace {

// The software renderer copies a texture in its target's format without converting or blending it
// each frame; any 32-bit format without alpha that it lists is one of those.
SDL_PixelFormat opaqueFormat(SDL_Renderer* renderer) {
    const auto* formats = static_cast<const SDL_PixelFormat*>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    // Walks the renderer's format list up to SDL_PIXELFORMAT_UNKNOWN and takes the first 4-byte,
    // non-FOURCC format without alpha; with no list, or no such format, XRGB8888 is used.
    for (; formats && *formats != SDL_PIXELFORMAT_UNKNOWN; ++formats)
        if (SDL_BYTESPERPIXEL(*formats) == 4 && !SDL_ISPIXELFORMAT_ALPHA(*formats) && !SDL_ISPIXELFORMAT_FOURCC(*formats))
            return *formats;
    return SDL_PIXELFORMAT_XRGB8888;
}

SDL_Texture* opaqueTexture(SDL_Renderer* renderer, const DecodedImage& image) {
    if (!isSoftwareRenderer(renderer)) {
        // Other renderers keep no copy of a static texture's pixels; they convert while uploading.
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        // RGB24 rows are passed as width times 3 bytes, so 640 pixels wide gives 1920. A failed
        // update destroys the texture before returning nullptr.
        if (texture && !SDL_UpdateTexture(texture, nullptr, image.pixels.get(), image.width * 3)) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        return texture;
    }
    // A streaming texture of the software renderer is its pixels themselves: convert straight into them.
    const SDL_PixelFormat format = opaqueFormat(renderer);
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
    void* target = nullptr;
    int pitch = 0;
    // If the texture cannot be made or locked, anything created is destroyed and nullptr returned.
    if (!texture || !SDL_LockTexture(texture, nullptr, &target, &pitch)) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    const bool converted = SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGB24, image.pixels.get(),
                                             image.width * 3, format, target, pitch);
    // Unlocked whether or not the conversion worked, before the texture is destroyed or returned.
    SDL_UnlockTexture(texture);
    if (!converted) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    // A renderer for which SDL gives no name counts as not software.
    return name && std::string_view(name) == SDL_SOFTWARE_RENDERER;
}

TextureImage uploadImage(SDL_Renderer* renderer, const DecodedImage& image, std::string& error) {
    // A failed decode has no pixels; its error text is passed on and an empty record returned.
    if (!image.pixels) {
        error = image.error;
        return {};
    }
    SDL_Texture* texture = nullptr;
    if (image.channels == 3) {
        texture = opaqueTexture(renderer, image);
    } else {
        // The surface only borrows the decoded pixels, as four bytes a pixel, and is destroyed as
        // soon as the texture has been made from it.
        SDL_Surface* surface = SDL_CreateSurfaceFrom(image.width, image.height, SDL_PIXELFORMAT_ABGR8888,
                                                     image.pixels.get(), image.width * 4);
        texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
        SDL_DestroySurface(surface);
    }
    if (!texture) {
        // SDL_GetError reports the latest SDL failure, from whichever step above failed.
        error = std::string("texture upload failed: ") + SDL_GetError();
        return {};
    }
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    return TextureImage(texture, image.width, image.height);
}

TextureImage loadImage(SDL_Renderer* renderer, const unsigned char* data, std::size_t size, std::string& error) {
    // Decodes with the default Translucent use, so the picture keeps its alpha.
    return uploadImage(renderer, decodeImage(data, size), error);
}

void drawTextureCallback(const ImDrawList*, const ImDrawCmd* command) {
    CallbackTarget target;
    // beginCallback decides whether this command can be drawn and fills in target; when it
    // declines, nothing is drawn.
    if (!beginCallback(command, target)) return;
    const auto& draw = *static_cast<const TextureDraw*>(command->UserCallbackData);
    const SDL_FRect source = {draw.srcX, draw.srcY, draw.srcW, draw.srcH};
    // The source rectangle is already in texture pixels, while the destination corners are in
    // ImGui coordinates and go through target.map first.
    const SDL_FRect place = target.map(draw.dstX0, draw.dstY0, draw.dstX1, draw.dstY1);
    SDL_RenderTexture(target.renderer, draw.texture, &source, &place);
}

}  // namespace halcyon
