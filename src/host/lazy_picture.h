// A picture that becomes a texture only when a screen first draws it, so
// that a run never pays for pictures it does not show.
#pragma once

#include <cstddef>
#include <future>

#include "host/texture_image.h"

struct SDL_Renderer;

namespace halcyon {

class LazyPicture {
public:
    LazyPicture() = default;
    LazyPicture(const LazyPicture&) = delete;
    LazyPicture& operator=(const LazyPicture&) = delete;
    ~LazyPicture();

    // Where the picture comes from; nothing is decoded yet.
    void setSource(const unsigned char* data, std::size_t size);
    // Starts decoding on a thread of its own, for a picture the first screen needs.
    void decodeAhead();
    // The renderer that will own the texture; without one the picture stays empty.
    void setRenderer(SDL_Renderer* target) { renderer = target; }
    // The texture, made on the first call; an empty record when it cannot be
    // made (logged once as "Artwork: ...").
    const TextureImage& image() const;
    // True once image() has made (or failed to make) the texture.
    bool isLoaded() const { return loaded; }
    // Destroys the texture; the renderer goes away after this.
    void release();

private:
    SDL_Renderer* renderer = nullptr;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    mutable std::future<DecodedImage> pending;
    mutable TextureImage texture;
    mutable bool loaded = false;
};

}  // namespace halcyon
