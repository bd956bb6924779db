/*
 * Keeps only a pointer to the undecoded bytes, which must stay valid until decoding ends, and
 * makes the texture on the first image() call. The pixels come from a decode begun by
 * decodeAhead() or, without one, are decoded inline; release() waits for any decode still running.
 */
#include "host/lazy_picture.h"

#include <SDL3/SDL.h>

#include <string>

namespace halcyon {

LazyPicture::~LazyPicture() { release(); }

void LazyPicture::setSource(const unsigned char* bytes, std::size_t length) {
    data = bytes;
    size = length;
}

void LazyPicture::decodeAhead() {
    if (loaded || pending.valid()) return;
    const unsigned char* bytes = data;
    const std::size_t length = size;
    // Deferred when no thread can be had: image() then decodes it itself.
    pending = std::async(std::launch::async | std::launch::deferred,
                         [bytes, length] { return decodeImage(bytes, length, PixelUse::Opaque); });
}

const TextureImage& LazyPicture::image() const {
    if (loaded) return texture;
    loaded = true;
    // loaded is already set, so a call made before setRenderer ends the attempt for good and later
    // calls return the empty record.
    if (!renderer) return texture;
    std::string error;
    texture = uploadImage(renderer, pending.valid() ? pending.get() : decodeImage(data, size, PixelUse::Opaque), error);
    if (!error.empty()) SDL_Log("Artwork: %s", error.c_str());
    return texture;
}

void LazyPicture::release() {
    pending = {};  // waits for a decode still running
    texture = {};
}

}  // namespace halcyon
