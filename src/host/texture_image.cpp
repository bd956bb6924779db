#include "host/texture_image.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer3.h>
#include <stb_image.h>

#include <climits>
#include <utility>

namespace halcyon {

TextureImage::~TextureImage() {
    if (texture) SDL_DestroyTexture(texture);
}

TextureImage::TextureImage(TextureImage&& other) noexcept
    : texture(std::exchange(other.texture, nullptr)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)) {}

TextureImage& TextureImage::operator=(TextureImage&& other) noexcept {
    if (this != &other) {
        if (texture) SDL_DestroyTexture(texture);
        texture = std::exchange(other.texture, nullptr);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
    }
    return *this;
}

void DecodedPixelsFree::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

DecodedImage decodeImage(const unsigned char* data, std::size_t size) {
    DecodedImage image;
    if (size == 0 || size > INT_MAX) {
        image.error = "image data is empty or too large";
        return image;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        image.error = std::string("image decoding failed: ") + stbi_failure_reason();
        return image;
    }
    image.rgba.reset(pixels);
    image.width = width;
    image.height = height;
    return image;
}

TextureImage uploadImage(SDL_Renderer* renderer, const DecodedImage& image, std::string& error) {
    if (!image.rgba) {
        error = image.error;
        return {};
    }
    SDL_Surface* surface = SDL_CreateSurfaceFrom(image.width, image.height, SDL_PIXELFORMAT_ABGR8888,
                                                 image.rgba.get(), image.width * 4);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!texture) error = std::string("texture upload failed: ") + SDL_GetError();
    SDL_DestroySurface(surface);
    if (!texture) return {};
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_LINEAR);
    return TextureImage(texture, image.width, image.height);
}

TextureImage loadImage(SDL_Renderer* renderer, const unsigned char* data, std::size_t size, std::string& error) {
    return uploadImage(renderer, decodeImage(data, size), error);
}

void drawTextureCallback(const ImDrawList*, const ImDrawCmd* command) {
    const auto* state = static_cast<ImGui_ImplSDLRenderer3_RenderState*>(ImGui::GetPlatformIO().Renderer_RenderState);
    const ImDrawData* drawData = ImGui::GetDrawData();
    if (!state || !state->Renderer || !drawData) return;
    SDL_Renderer* renderer = state->Renderer;
    const auto& draw = *static_cast<const TextureDraw*>(command->UserCallbackData);

    // The backend draws at the framebuffer scale only when the renderer's own scale is 1.
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_GetRenderScale(renderer, &scaleX, &scaleY);
    const float fx = scaleX == 1.0f ? drawData->FramebufferScale.x : 1.0f;
    const float fy = scaleY == 1.0f ? drawData->FramebufferScale.y : 1.0f;
    const ImVec2 origin = drawData->DisplayPos;
    const ImVec4 clipRect = command->ClipRect;
    const SDL_Rect clip = {static_cast<int>((clipRect.x - origin.x) * fx), static_cast<int>((clipRect.y - origin.y) * fy),
                           static_cast<int>((clipRect.z - clipRect.x) * fx), static_cast<int>((clipRect.w - clipRect.y) * fy)};
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_SetRenderClipRect(renderer, &clip);
    const SDL_FRect source = {draw.srcX, draw.srcY, draw.srcW, draw.srcH};
    const SDL_FRect target = {(draw.dstX0 - origin.x) * fx, (draw.dstY0 - origin.y) * fy, (draw.dstX1 - draw.dstX0) * fx,
                              (draw.dstY1 - draw.dstY0) * fy};
    SDL_RenderTexture(renderer, draw.texture, &source, &target);
}

}  // namespace halcyon
