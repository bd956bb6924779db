// PNG and JPEG decoding with stb_image, compiled here from Debian's header so
// that its big buffers come from memory that large pages can back: decoding
// the artwork into fresh memory otherwise spends more time on page faults,
// one per 4 KiB, than on decoding.
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "base/large_buffer.h"
#include "host/texture_image.h"

namespace {

// Below this a block is left to malloc: rounding it up to a large page would cost more than it saves.
constexpr std::size_t kLargeBlock = std::size_t{1} << 20;

void* decoderAllocate(std::size_t size) {
    return size >= kLargeBlock ? halcyon::allocateLargeBuffer(size) : std::malloc(size);
}

void* decoderReallocate(void* block, std::size_t size) {
    void* grown = std::realloc(block, size);
    if (grown && size >= kLargeBlock) halcyon::adviseLargeBuffer(grown, size);
    return grown;
}

}  // namespace

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) decoderAllocate(size)
#define STBI_REALLOC(block, size) decoderReallocate(block, size)
#define STBI_FREE(block) std::free(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace halcyon {

void DecodedPixelsFree::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

DecodedImage decodeImage(const unsigned char* data, std::size_t size, PixelUse use) {
    DecodedImage image;
    if (size == 0 || size > INT_MAX) {
        image.error = "image data is empty or too large";
        return image;
    }
    const int channels = use == PixelUse::Opaque ? 3 : 4;
    int width = 0, height = 0, fileChannels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &fileChannels, channels);
    if (!pixels) {
        image.error = std::string("image decoding failed: ") + stbi_failure_reason();
        return image;
    }
    image.pixels.reset(pixels);
    image.width = width;
    image.height = height;
    image.channels = channels;
    return image;
}

}  // namespace halcyon
