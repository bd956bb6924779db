// Compares a PNG picture with others for the runs under Wine, with the same
// stb reader the program links: prints one line "WIDTHxHEIGHT N" per other
// picture, in order, N the pixels whose colour differs (-1 when the sizes
// differ or the picture cannot be read).
// Usage: compare_pictures PICTURE.png OTHER.png...
#include <stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    int width = 0, height = 0, channels = 0;
    unsigned char* picture = stbi_load(argv[1], &width, &height, &channels, 4);
    if (picture == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        unsigned char* other = stbi_load(argv[i], &w, &h, &channels, 4);
        long differing = -1;
        if (other != nullptr && w == width && h == height) {
            differing = 0;
            for (long at = 0; at < static_cast<long>(w) * h * 4; at += 4) {
                differing += picture[at] != other[at] || picture[at + 1] != other[at + 1] ||
                             picture[at + 2] != other[at + 2];
            }
        }
        std::printf("%dx%d %ld\n", w, h, differing);
        stbi_image_free(other);
    }
    stbi_image_free(picture);
    return 0;
}
