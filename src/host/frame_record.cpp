/*
 * Turns everything a frame's draw data would put on screen into a byte string and compares it with
 * the string of the last frame presented. sameAsKept rebuilds latest on each call, and keep moves
 * it into kept, so keep belongs after the sameAsKept of a frame that was actually presented.
 */
#include "host/frame_record.h"

#include <imgui.h>

#include <cstring>
#include <utility>

namespace halcyon {
namespace {

// Appends the raw bytes of a value; an ImVec2, for example, adds two floats, 8 bytes.
template <typename T>
void append(std::vector<unsigned char>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

void appendBytes(std::vector<unsigned char>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

bool FrameRecord::sameAsKept(const ImDrawData& drawData) {
    latest.clear();
    append(latest, drawData.DisplayPos);
    append(latest, drawData.DisplaySize);
    append(latest, drawData.FramebufferScale);
    // Each count goes in before its contents, so two frames whose buffers split the same bytes
    // differently don't compare equal.
    append(latest, drawData.CmdLists.Size);
    for (const ImDrawList* list : drawData.CmdLists) {
        append(latest, list->VtxBuffer.Size);
        appendBytes(latest, list->VtxBuffer.Data, sizeof(ImDrawVert) * static_cast<std::size_t>(list->VtxBuffer.Size));
        append(latest, list->IdxBuffer.Size);
        appendBytes(latest, list->IdxBuffer.Data, sizeof(ImDrawIdx) * static_cast<std::size_t>(list->IdxBuffer.Size));
        append(latest, list->CmdBuffer.Size);
        for (const ImDrawCmd& command : list->CmdBuffer) {
            append(latest, command.ClipRect);
            append(latest, command.TexRef._TexData);
            append(latest, command.TexRef._TexID);
            append(latest, command.VtxOffset);
            append(latest, command.IdxOffset);
            append(latest, command.ElemCount);
            append(latest, command.UserCallback);
            // A callback's own copy of its data says what it draws (an image and where).
            if (command.UserCallbackDataSize > 0)
                appendBytes(latest, command.UserCallbackData, static_cast<std::size_t>(command.UserCallbackDataSize));
            else
                append(latest, command.UserCallbackData);
        }
    }
    // A texture still waiting for creation or upload marks the frame as changed even when its
    // bytes match, so the update gets drawn.
    bool texturesSettled = true;
    if (drawData.Textures)
        for (const ImTextureData* texture : *drawData.Textures)
            if (texture->Status != ImTextureStatus_OK) texturesSettled = false;
    // keptValid makes every call before the first keep return false.
    return texturesSettled && keptValid && latest == kept;
}

void FrameRecord::keep() {
    // Swapping, not copying, lets the next sameAsKept clear and reuse the old buffer.
    std::swap(kept, latest);
    keptValid = true;
}

}  // namespace halcyon
