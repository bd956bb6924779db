// Pictures as renderer textures, and the draw-list callback that draws them
// in order with the shapes around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;
struct ImDrawList;
struct ImDrawCmd;

namespace halcyon {

// A texture with its size, or an empty record when loading failed. Owns the texture.
class TextureImage {
public:
    TextureImage() = default;
    TextureImage(SDL_Texture* texture, std::int32_t width, std::int32_t height)
        : texture(texture), width(width), height(height) {}
    ~TextureImage();
    TextureImage(TextureImage&& other) noexcept;
    TextureImage& operator=(TextureImage&& other) noexcept;
    TextureImage(const TextureImage&) = delete;
    TextureImage& operator=(const TextureImage&) = delete;

    SDL_Texture* texture = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct DecodedPixelsFree {
    void operator()(unsigned char* pixels) const;
};

// Whether a picture's transparency matters. An opaque picture (a photo-like
// JPEG) keeps three bytes a pixel until upload and is drawn without blending.
enum class PixelUse { Translucent, Opaque };

// RGBA (or, for opaque use, RGB) pixels decoded from PNG or JPEG bytes, top
// row first; empty on failure.
struct DecodedImage {
    std::unique_ptr<unsigned char, DecodedPixelsFree> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    int channels = 4;
    std::string error;  // why decoding failed
};

// Decodes without touching SDL, so that it may run on another thread.
DecodedImage decodeImage(const unsigned char* data, std::size_t size, PixelUse use = PixelUse::Translucent);

// SDL's software renderer, which draws on the processor into the window's own framebuffer.
bool isSoftwareRenderer(SDL_Renderer* renderer);

// Turns decoded pixels into a texture; an opaque one gets the renderer's own
// opaque format, converted straight into the texture. On failure the record is empty and
// error holds why (replacing what it held).
TextureImage uploadImage(SDL_Renderer* renderer, const DecodedImage& image, std::string& error);

// Decodes PNG or JPEG bytes into a texture. On failure the record is empty and
// error holds why (replacing what it held).
TextureImage loadImage(SDL_Renderer* renderer, const unsigned char* data, std::size_t size, std::string& error);

// What one image draw asks of the callback; copied into the draw list.
struct TextureDraw {
    SDL_Texture* texture;
    float srcX, srcY, srcW, srcH;      // texture pixels
    float dstX0, dstY0, dstX1, dstY1;  // ImGui coordinates
};

// ImDrawCallback whose user data is a copied TextureDraw.
void drawTextureCallback(const ImDrawList* list, const ImDrawCmd* command);

}  // namespace halcyon
