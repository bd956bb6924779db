// Paints the window's pictures: two pixel-art scenes (JPEG) and a small emblem
// for each launcher at 32, 64 and 128 pixels (PNG). Everything is drawn from
// code with a fixed seed, so every build makes the same bytes. Build-time tool.
//
//   make_pictures OUT_DIR
//
// writes artwork-1.jpg (1920 x 960), artwork-2.jpg (1920 x 900) and
// launcher-<kind>-<size>.png for the kinds minecraft, curseforge, modrinth and
// prism. The Minecraft Launcher's emblem is opaque RGB; the others are RGBA.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb hex(std::uint32_t v) { return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

// The window's palette.
constexpr Rgb kBase = hex(0x171615), kDeep = hex(0x0E0D0C), kSurface = hex(0x262423), kRaised = hex(0x3D3938),
              kEdge = hex(0x57504D), kStone = hex(0x5C524B), kMute = hex(0x8A817D), kText = hex(0xF4EDE7),
              kCopper = hex(0xB97B4B), kAmber = hex(0xE7A66B), kCopperDark = hex(0x75462D),
              kCopperShadow = hex(0x4F2E1D), kGreen = hex(0xA3B47F);

// A small, fixed pseudo-random source (xorshift), so the pictures never change.
struct Random {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
};

// Smooth 1-D value noise from a fixed lattice of random heights.
class Ridge {
public:
    Ridge(std::uint32_t seed, int points) {
        Random random{seed};
        for (int i = 0; i < points; ++i) heights.push_back(random.unit());
    }
    double at(double x) const {  // x in [0, 1]
        const double p = x * double(heights.size() - 1);
        const int i = std::clamp(int(p), 0, int(heights.size()) - 2);
        const double t = p - i, s = t * t * (3 - 2 * t);
        return heights[i] * (1 - s) + heights[i + 1] * s;
    }

private:
    std::vector<double> heights;
};

// Ordered 4 x 4 dithering, the pixel-art way to blend two colour bands.
bool ditherAbove(int x, int y, double level) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (bayer[y & 3][x & 3] + 0.5) / 16.0 < level;
}

// A colour from a list of bands, top to bottom, dithered across each boundary.
Rgb banded(const std::vector<Rgb>& bands, double t, int x, int y) {
    const double p = std::clamp(t, 0.0, 0.9999) * double(bands.size() - 1);
    const int i = int(p);
    return ditherAbove(x, y, p - i) ? bands[i + 1] : bands[i];
}

// A picture painted cell by cell and enlarged without smoothing.
struct Canvas {
    int cellsX, cellsY;
    std::vector<Rgb> cells;
    Canvas(int w, int h) : cellsX(w), cellsY(h), cells(std::size_t(w) * h, kBase) {}
    Rgb& at(int x, int y) { return cells[std::size_t(y) * cellsX + x]; }
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < cellsX && y < cellsY) at(x, y) = c;
    }
    std::vector<unsigned char> enlarge(int cell, int width, int height) const {
        std::vector<unsigned char> out(std::size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = cells[std::size_t(std::min(y / cell, cellsY - 1)) * cellsX + std::min(x / cell, cellsX - 1)];
                unsigned char* p = &out[(std::size_t(y) * width + x) * 3];
                p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b);
            }
        return out;
    }
};

// The calm sea under a low sun: the first artwork (install, installing and failed screens).
Canvas duskOverTheSea() {
    Canvas c(320, 160);
    const int horizon = 112;
    const std::vector<Rgb> sky = {kBase, kSurface, kCopperShadow, kCopperDark, kCopper, kAmber};
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < c.cellsX; ++x) c.at(x, y) = banded(sky, std::pow(y / double(horizon), 1.6), x, y);

    // The sun sits on the horizon, cut by the thin clouds of a still evening.
    const int sunX = 214, sunY = horizon - 6, radius = 26;
    for (int y = sunY - radius; y < horizon; ++y)
        for (int x = sunX - radius; x <= sunX + radius; ++x) {
            const double d = std::hypot(x - sunX, (y - sunY) * 1.0);
            if (d > radius) continue;
            const int below = y - (sunY - 10);
            if (below > 0 && below % 5 < 1 + below / 9) continue;  // slits widen towards the sea
            c.set(x, y, d < radius - 5 ? kText : kAmber);
        }

    Random random{20240611};
    for (int i = 0; i < 14; ++i) {  // long flat clouds
        const int y = 20 + int(random.unit() * 70), x0 = int(random.unit() * 300), len = 16 + int(random.unit() * 50);
        const Rgb tone = y < 50 ? kRaised : kCopperDark;
        for (int x = x0; x < x0 + len; ++x) c.set(x, y, tone);
        for (int x = x0 + 4; x < x0 + len - 6; ++x) c.set(x, y - 1, tone);
    }

    // Three ranges of hills, lit along their crests by the sun.
    struct Range {
        std::uint32_t seed;
        int points, base, height;
        Rgb body, crest;
    };
    const Range ranges[] = {{7, 9, horizon - 10, 34, kCopperShadow, kCopperDark},
                            {11, 13, horizon - 2, 26, kSurface, kEdge},
                            {23, 7, horizon + 2, 18, kBase, kRaised}};
    for (const Range& range : ranges) {
        const Ridge ridge(range.seed, range.points);
        for (int x = 0; x < c.cellsX; ++x) {
            const double across = x / double(c.cellsX - 1);
            // Keep the middle low so the sun shows between the ranges.
            const double valley = 1.0 - 0.75 * std::exp(-std::pow((across - sunX / 320.0) * 5.0, 2));
            const int top = range.base - int(ridge.at(across) * range.height * valley);
            for (int y = std::max(top, 0); y < horizon; ++y) c.set(x, y, y == top ? range.crest : range.body);
        }
    }

    // The sea: dark water, short wave dashes, and the sun's road of light.
    for (int y = horizon; y < c.cellsY; ++y) {
        const double depth = (y - horizon) / double(c.cellsY - horizon);
        for (int x = 0; x < c.cellsX; ++x) c.at(x, y) = banded({kSurface, kBase, kDeep}, depth, x, y);
        const int road = 8 + int(depth * 34);
        for (int k = 0; k < 6 + int(depth * 10); ++k) {
            const int len = 2 + int(random.unit() * (3 + depth * 10));
            const int x0 = sunX - road + int(random.unit() * 2 * road);
            const Rgb tone = random.unit() < 0.35 + 0.3 * (1 - depth) ? kAmber : kCopper;
            for (int x = x0; x < x0 + len; ++x) c.set(x, y, tone);
        }
        if ((y - horizon) % 3 == 1)
            for (int k = 0; k < 10; ++k) {
                const int x0 = int(random.unit() * c.cellsX), len = 3 + int(random.unit() * 8);
                for (int x = x0; x < x0 + len; ++x)
                    if (std::abs(x - sunX) > road) c.set(x, y, kRaised);
            }
    }
    return c;
}

// Night after the work is done: the second artwork (the done screen). A lit
// lighthouse on a rock keeps watch over the same calm sea under the stars.
Canvas nightWatch() {
    Canvas c(320, 150);
    const int horizon = 104;
    const std::vector<Rgb> sky = {kDeep, kBase, kSurface, kRaised, kCopperShadow};
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < c.cellsX; ++x) c.at(x, y) = banded(sky, std::pow(y / double(horizon), 1.3), x, y);

    Random random{19701};
    for (int i = 0; i < 160; ++i) {  // stars, a few of them with a cross of light
        const int x = int(random.unit() * c.cellsX), y = int(random.unit() * (horizon - 24));
        const bool bright = random.unit() < 0.12;
        c.set(x, y, bright ? kText : (random.unit() < 0.5 ? kMute : kStone));
        if (bright) {
            c.set(x - 1, y, kMute), c.set(x + 1, y, kMute), c.set(x, y - 1, kMute), c.set(x, y + 1, kMute);
        }
    }

    // A crescent moon.
    const int moonX = 64, moonY = 26;
    for (int y = moonY - 11; y <= moonY + 11; ++y)
        for (int x = moonX - 11; x <= moonX + 11; ++x)
            if (std::hypot(x - moonX, y - moonY) <= 10.5 && std::hypot(x - moonX - 5, y - moonY + 3) > 9.0)
                c.set(x, y, std::hypot(x - moonX, y - moonY) > 9 ? kAmber : kText);

    // Far hills along the horizon.
    const Ridge hills(5, 11);
    for (int x = 0; x < c.cellsX; ++x) {
        const int top = horizon - 2 - int(hills.at(x / 319.0) * 12);
        for (int y = top; y < horizon; ++y) c.set(x, y, y == top ? kRaised : kSurface);
    }

    // The sea with the moon's and the lamp's reflections.
    const int towerX = 226;
    for (int y = horizon; y < c.cellsY; ++y) {
        const double depth = (y - horizon) / double(c.cellsY - horizon);
        for (int x = 0; x < c.cellsX; ++x) c.at(x, y) = banded({kBase, kDeep}, depth, x, y);
        for (const auto& [centre, tone, spread] :
             {std::tuple{moonX, kMute, 4 + int(depth * 14)}, std::tuple{towerX, kCopper, 3 + int(depth * 22)}}) {
            for (int k = 0; k < 3 + int(depth * 5); ++k) {
                const int len = 2 + int(random.unit() * (2 + depth * 8));
                const int x0 = centre - spread + int(random.unit() * 2 * spread);
                for (int x = x0; x < x0 + len; ++x) c.set(x, y, tone);
            }
        }
        if ((y - horizon) % 3 == 2)
            for (int k = 0; k < 8; ++k) {
                const int x0 = int(random.unit() * c.cellsX), len = 3 + int(random.unit() * 7);
                for (int x = x0; x < x0 + len; ++x) c.set(x, y, kSurface);
            }
    }

    // The rock, the tower in bands, the lamp room and its beams.
    const Ridge rock(31, 6);
    for (int x = towerX - 40; x <= towerX + 44; ++x) {
        const double t = (x - (towerX - 40)) / 84.0;
        const int top = horizon + 8 - int(std::sin(t * 3.14159) * (10 + rock.at(t) * 8));
        for (int y = top; y < horizon + 12; ++y) c.set(x, y, y == top ? kEdge : (y < top + 3 ? kRaised : kSurface));
    }
    const int towerBase = horizon - 2, towerTop = towerBase - 58;
    for (int y = towerTop; y < towerBase; ++y) {
        const double up = (towerBase - y) / 58.0;
        const int half = 8 - int(up * 3.5);
        const bool band = ((towerBase - y) / 9) % 2 == 1;
        for (int x = towerX - half; x <= towerX + half; ++x) {
            const bool lit = x < towerX - half + 3;
            c.set(x, y, band ? (lit ? kAmber : kCopper) : (lit ? kMute : kStone));
        }
        c.set(towerX + half, y, band ? kCopperDark : kRaised);
    }
    for (int y = towerTop - 10; y < towerTop; ++y)  // lamp room
        for (int x = towerX - 6; x <= towerX + 6; ++x)
            c.set(x, y, (x == towerX - 6 || x == towerX + 6 || y == towerTop - 10) ? kBase : kAmber);
    for (int x = towerX - 4; x <= towerX + 4; ++x) c.set(x, towerTop - 6, kText), c.set(x, towerTop - 5, kText);
    for (int x = towerX - 8; x <= towerX + 8; ++x) c.set(x, towerTop, kBase), c.set(x, towerTop - 11, kBase);
    for (int y = towerTop - 15; y < towerTop - 11; ++y)
        for (int x = towerX - 4 + (towerTop - 11 - y); x <= towerX + 4 - (towerTop - 11 - y); ++x) c.set(x, y, kCopperDark);
    for (int side : {-1, 1}) {  // two beams fading into the night
        for (int d = 8; d < 120; ++d) {
            const int x = towerX + side * d, spread = d / 10;
            for (int y = towerTop - 6 - spread; y <= towerTop - 5 + spread; ++y)
                if (ditherAbove(x, y, 0.55 - d / 240.0)) c.set(x, y, d < 50 ? kCopper : kCopperDark);
        }
    }
    return c;
}

// The launcher emblems: 16 x 16 cells, "." transparent. Our own small signs,
// one a launcher: a stair of blocks, a flame, a stack of crates and a star.
struct Emblem {
    const char* name;
    bool opaque;
    const char* rows[16];
};

const Emblem kEmblems[] = {
    {"minecraft", true,
     {"eeeeeeeeeeeeeeee", "esssssssssssssse", "esssssssssssssse", "esssssssshhhhsse", "esssssssshcccdse",
      "esssssssshcccdse", "esssssssshddddse", "essssshhhhhhhhse", "essssshcccccccde", "essssshcccccccde",
      "essssshdddddddse", "esshhhhhhhhhhhse", "esshccccccccccde", "esshccccccccccde", "essdddddddddddde",
      "eeeeeeeeeeeeeeee"}},
    {"curseforge", false,
     {"................", ".......ee.......", "......ehe.......", "......ehhe......", ".....ehhhe..e...",
      "....ehhchhe.ee..", "....ehcchhe.ehe.", "...ehhccchheehe.", "...ehcccchhhhhe.", "..ehccdccchhhce.",
      "..ehccddcccchce.", "..ehcdddddccce..", "...ecddddddcce..", "...eccddddcce...", "....eecccccee...",
      "......eeeee....."}},
    {"modrinth", false,
     {"................", "................", "...eeeeeeeeee...", "...ehhhhhhhhe...", "...ecdccccdce...",
      "...eccdccdcce...", "...ecccddccce...", "eeeeeeeeeeeeeeee", "ehhhhhhheahhhhhe", "ecdcccdceacdcdce",
      "eccdcdcceaccdcce", "ecccdccceacdcdce", "eccdcdcceacccdce", "ecdcccdceacdccce", "edddddddeaddddde",
      "eeeeeeeeeeeeeeee"}},
    {"prism", false,
     {"................", ".......ee.......", ".......he.......", "......ehce......", "......ehce......",
      ".ee..ehhcce..ee.", "..eehhhhcccdee..", "...ehhhhccccde..", "..eehhhtcccddee.", ".ee.ehhccdde.ee.",
      ".....ehccde.....", "......ehde......", "......ehde......", ".......he.......", ".......ee.......",
      "................"}},
};

Rgb emblemColor(char cell) {
    switch (cell) {
        case 'e': return kBase;
        case 's': return kSurface;
        case 'h': return kAmber;
        case 'c': return kCopper;
        case 'd': return kCopperDark;
        case 'a': return kRaised;
        case 't': return kText;
        default: return kGreen;
    }
}

bool writeEmblem(const std::string& dir, const Emblem& emblem, int size) {
    const int channels = emblem.opaque ? 3 : 4, cell = size / 16;
    std::vector<unsigned char> pixels(std::size_t(size) * size * channels, 0);
    for (int y = 0; y < size; ++y) {
        const std::string row = emblem.rows[y / cell];
        if (row.size() != 16) return false;
        for (int x = 0; x < size; ++x) {
            const char ch = row[x / cell];
            unsigned char* p = &pixels[(std::size_t(y) * size + x) * channels];
            if (ch == '.') continue;  // transparent (never in an opaque emblem)
            const Rgb c = emblemColor(ch);
            p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b);
            if (channels == 4) p[3] = 255;
        }
    }
    const std::string path = dir + "/launcher-" + emblem.name + "-" + std::to_string(size) + ".png";
    return stbi_write_png(path.c_str(), size, size, channels, pixels.data(), size * channels) != 0;
}

bool writeScene(const std::string& path, const Canvas& canvas, int cell, int width, int height) {
    const std::vector<unsigned char> pixels = canvas.enlarge(cell, width, height);
    return stbi_write_jpg(path.c_str(), width, height, 3, pixels.data(), 90) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUT_DIR\n");
        return 1;
    }
    const std::string dir = argv[1];
    bool ok = writeScene(dir + "/artwork-1.jpg", duskOverTheSea(), 6, 1920, 960) &&
              writeScene(dir + "/artwork-2.jpg", nightWatch(), 6, 1920, 900);
    for (const Emblem& emblem : kEmblems)
        for (int size : {32, 64, 128}) ok = ok && writeEmblem(dir, emblem, size);
    if (!ok) std::fprintf(stderr, "make_pictures: cannot write the pictures into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
