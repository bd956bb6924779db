/*
 * Scans each draw command's indices for six-index groups that form an opaque, one-colour,
 * axis-aligned rectangle and replaces each with a callback command that fills it directly. The
 * geometry around it is split into separate commands, so the drawing order is kept. lift() fills
 * the fills vector while rewriting the lists and first stores each callback's index into it; a
 * second pass, once the vector no longer grows, swaps those indices for addresses. fillCallback
 * runs during rendering and reads its Fill from that vector.
 */
#include "host/solid_fills.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cstdint>

#include "host/callback_target.h"

namespace halcyon {
namespace {

void fillCallback(const ImDrawList*, const ImDrawCmd* command) {
    CallbackTarget target;
    if (!beginCallback(command, target)) return;
    const auto& fill = *static_cast<const SolidFills::Fill*>(command->UserCallbackData);
    SDL_Renderer* renderer = target.renderer;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    float r = 0, g = 0, b = 0, a = 0;
    // The renderer's blend mode and draw colour are saved here and put back after the fill, so the
    // callbacks and geometry that follow see the state they expect.
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    SDL_GetRenderDrawColorFloat(renderer, &r, &g, &b, &a);
    // Opaque: copying the colour gives what blending it would.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Only red, green and blue are taken from the packed colour; opaqueRectangle accepted only
    // alpha 0xFF, so 255 loses nothing.
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(fill.color >> IM_COL32_R_SHIFT),
                           static_cast<Uint8>(fill.color >> IM_COL32_G_SHIFT),
                           static_cast<Uint8>(fill.color >> IM_COL32_B_SHIFT), 255);
    const SDL_FRect place = target.map(fill.x0, fill.y0, fill.x1, fill.y1);
    SDL_RenderFillRect(renderer, &place);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetRenderDrawColorFloat(renderer, r, g, b, a);
}

// The rectangle that six indices draw, when they are a filled rectangle as
// Dear ImGui writes one (corners clockwise from the top left, one colour,
// no texture detail) and it is opaque.
bool opaqueRectangle(const ImDrawVert* vertices, const ImDrawIdx* index, SolidFills::Fill& fill) {
    // The indices must read first, first+1, first+2, first, first+2, first+3: two triangles
    // sharing the diagonal from corner 0 to corner 2. For example first = 8 needs 8, 9, 10, 8, 10,
    // 11.
    const unsigned first = index[0];
    if (index[1] != first + 1 || index[2] != first + 2 || index[3] != first || index[4] != first + 2 ||
        index[5] != first + 3)
        return false;
    const ImDrawVert& a = vertices[first];
    const ImDrawVert& b = vertices[first + 1];
    const ImDrawVert& c = vertices[first + 2];
    const ImDrawVert& d = vertices[first + 3];
    if (((a.col >> IM_COL32_A_SHIFT) & 0xFF) != 0xFF || b.col != a.col || c.col != a.col || d.col != a.col) return false;
    // All four corners must sample the same texture point, so the rectangle shows one flat colour
    // with no texture detail.
    if (b.uv.x != a.uv.x || c.uv.x != a.uv.x || d.uv.x != a.uv.x || b.uv.y != a.uv.y || c.uv.y != a.uv.y ||
        d.uv.y != a.uv.y)
        return false;
    // Corners a, b, c, d must be top-left, top-right, bottom-right, bottom-left: a and b share y,
    // b and c share x, c and d share y, d and a share x.
    if (b.pos.y != a.pos.y || c.pos.x != b.pos.x || d.pos.y != c.pos.y || d.pos.x != a.pos.x) return false;
    // Width and height must be positive, so a degenerate or mirrored quad stays ordinary geometry.
    if (!(a.pos.x < b.pos.x && a.pos.y < d.pos.y)) return false;
    fill = {a.pos.x, a.pos.y, c.pos.x, c.pos.y, a.col};
    return true;
}

// A copy of the command limited to count indices starting at from within it; count 0 gives a
// command that draws no geometry and only carries a callback.
ImDrawCmd geometryPart(const ImDrawCmd& command, unsigned from, unsigned count) {
    ImDrawCmd part = command;
    part.IdxOffset = command.IdxOffset + from;
    part.ElemCount = count;
    return part;
}

}  // namespace

int SolidFills::lift(ImDrawData& drawData) {
    fills.clear();
    for (ImDrawList* list : drawData.CmdLists) {
        ImVector<ImDrawCmd> commands;
        for (const ImDrawCmd& command : list->CmdBuffer) {
            // Callback commands have no geometry to scan and are kept as they are.
            if (command.UserCallback != nullptr) {
                commands.push_back(command);
                continue;
            }
            const ImDrawVert* vertices = list->VtxBuffer.Data + command.VtxOffset;
            const ImDrawIdx* indices = list->IdxBuffer.Data + command.IdxOffset;
            unsigned kept = 0;  // start of the geometry not yet passed on
            unsigned at = 0;
            // Steps one triangle (three indices) at a time, and a rectangle needs six left; with
            // ElemCount 9, starts 0 and 3 are checked, and the loop stops at 6.
            while (at + 6 <= command.ElemCount) {
                Fill fill;
                if (!opaqueRectangle(vertices, indices + at, fill)) {
                    at += 3;  // the next triangle
                    continue;
                }
                // Geometry between the previous lifted rectangle and this one becomes its own
                // command first, keeping its place before the fill; for example kept 0 and at 12
                // passes indices 0 to 11 on.
                if (at > kept) commands.push_back(geometryPart(command, kept, at - kept));
                ImDrawCmd lifted = geometryPart(command, at, 0);
                lifted.UserCallback = fillCallback;
                // Its fill's place for now; the address once every fill is known.
                lifted.UserCallbackData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(fills.size()));
                lifted.UserCallbackDataSize = 0;
                // Size 0 and offset -1 mark the user data as a plain pointer rather than a block
                // copied into the draw list.
                lifted.UserCallbackDataOffset = -1;
                commands.push_back(lifted);
                fills.push_back(fill);
                at += 6;
                kept = at;
            }
            // Whatever follows the last lifted rectangle, or the whole command when none was
            // found, is passed on unchanged.
            if (kept < command.ElemCount) commands.push_back(geometryPart(command, kept, command.ElemCount - kept));
        }
        list->CmdBuffer.swap(commands);
    }
    // Done only after every list is rewritten, because fills may reallocate as it grows and move
    // any address taken earlier.
    for (ImDrawList* list : drawData.CmdLists)
        for (ImDrawCmd& command : list->CmdBuffer)
            if (command.UserCallback == fillCallback)
                command.UserCallbackData = &fills[reinterpret_cast<std::uintptr_t>(command.UserCallbackData)];
    return static_cast<int>(fills.size());
}

}  // namespace halcyon
