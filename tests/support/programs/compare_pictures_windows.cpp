// Compares two PNG pictures for the runs under Wine, with the same stb reader
// the program links: prints "WIDTHxHEIGHT WIDTHxHEIGHT N", N the pixels whose
// colour differs (-1 when the sizes differ).
// Usage: compare_pictures A.png B.png
#include <stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    int aw = 0, ah = 0, bw = 0, bh = 0, channels = 0;
    unsigned char* a = stbi_load(argv[1], &aw, &ah, &channels, 4);
    unsigned char* b = stbi_load(argv[2], &bw, &bh, &channels, 4);
    if (a == nullptr || b == nullptr) {
        std::fprintf(stderr, "cannot read %s\n", a == nullptr ? argv[1] : argv[2]);
        return 1;
    }
    long differing = 0;
    if (aw != bw || ah != bh) {
        differing = -1;
    } else {
        for (long i = 0; i < static_cast<long>(aw) * ah * 4; i += 4) {
            differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        }
    }
    std::printf("%dx%d %dx%d %ld\n", aw, ah, bw, bh, differing);
    stbi_image_free(a);
    stbi_image_free(b);
    return 0;
}
