/*
 * Reads the Dear ImGui SDL renderer backend's state for the frame being drawn, copies its
 * renderer, scale and origin into target, and narrows that renderer's clip to the command's
 * rectangle so a callback draws only inside it.
 */
#include "host/callback_target.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer3.h>

namespace halcyon {

bool beginCallback(const ImDrawCmd* command, CallbackTarget& target) {
    const auto* state = static_cast<ImGui_ImplSDLRenderer3_RenderState*>(ImGui::GetPlatformIO().Renderer_RenderState);
    const ImDrawData* drawData = ImGui::GetDrawData();
    if (!state || !state->Renderer || !drawData) return false;
    target.renderer = state->Renderer;

    // The backend draws at the framebuffer scale only when the renderer's own scale is 1.
    float rendererX = 1.0f, rendererY = 1.0f;
    SDL_GetRenderScale(target.renderer, &rendererX, &rendererY);
    // With a framebuffer scale of 2, a renderer scale of 1 and origin 0, a clip from (10, 20) to
    // (110, 70) maps to x 20, y 40, w 200, h 100.
    target.scaleX = rendererX == 1.0f ? drawData->FramebufferScale.x : 1.0f;
    target.scaleY = rendererY == 1.0f ? drawData->FramebufferScale.y : 1.0f;
    target.originX = drawData->DisplayPos.x;
    target.originY = drawData->DisplayPos.y;

    const ImVec4 clipRect = command->ClipRect;
    const SDL_FRect clipArea = target.map(clipRect.x, clipRect.y, clipRect.z, clipRect.w);
    const SDL_Rect clip = {static_cast<int>(clipArea.x), static_cast<int>(clipArea.y), static_cast<int>(clipArea.w),
                           static_cast<int>(clipArea.h)};
    // The casts truncate, so a clip under one pixel wide or high ends up empty here.
    if (clip.w <= 0 || clip.h <= 0) return false;
    SDL_SetRenderClipRect(target.renderer, &clip);
    return true;
}

}  // namespace halcyon
