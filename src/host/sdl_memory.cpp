#include "host/sdl_memory.h"

#include <SDL3/SDL.h>

#include <cstddef>

#include "base/large_buffer.h"

namespace halcyon {
namespace {

constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// SDL's own functions underneath, so that a block allocated before the swap
// can still be freed or grown through these.
SDL_malloc_func originalMalloc;
SDL_calloc_func originalCalloc;
SDL_realloc_func originalRealloc;
SDL_free_func originalFree;

void* adviseIfLarge(void* block, std::size_t size) {
    if (block && size >= kLargeBlock) adviseLargeBuffer(block, size);
    return block;
}

void* largeMalloc(std::size_t size) { return adviseIfLarge(originalMalloc(size), size); }

void* largeCalloc(std::size_t count, std::size_t size) {
    // An overflowing product fails inside calloc itself.
    const std::size_t total = size != 0 && count <= static_cast<std::size_t>(-1) / size ? count * size : 0;
    return adviseIfLarge(originalCalloc(count, size), total);
}

void* largeRealloc(void* block, std::size_t size) { return adviseIfLarge(originalRealloc(block, size), size); }

void largeFree(void* block) { originalFree(block); }

}  // namespace

void useLargePagesForSdl() {
    static const bool installed = [] {
        SDL_GetOriginalMemoryFunctions(&originalMalloc, &originalCalloc, &originalRealloc, &originalFree);
        return SDL_SetMemoryFunctions(largeMalloc, largeCalloc, largeRealloc, largeFree);
    }();
    (void)installed;
}

}  // namespace halcyon
