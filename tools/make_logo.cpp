// Renders the 16 x 16 cell product mark (assets/logo.txt) into a 256 x 256 PNG
// and a C++ source that embeds it, and writes the cells and their colours as a
// second source, so that the window icon and the mark drawn in the window come
// from the same design. Given a folder, it also writes the desktop icons there
// (icon-N.png for each size in kIconSizes, whole pixels a cell). Build-time tool.
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCells = 16;
constexpr int kCellPixels = 16;
constexpr int kSize = kCells * kCellPixels;
constexpr char kFieldLetter = 's';  // what any letter without a colour of its own shows
// Multiples of the cell count, so that every cell stays a sharp square.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

int fail(const std::string& text) {
    std::fprintf(stderr, "make_logo: %s\n", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) return fail("usage: make_logo DESIGN PNG_OUT CPP_OUT MARK_CPP_OUT [ICON_DIR]");
    std::ifstream in(argv[1]);
    if (!in) return fail(std::string("cannot read ") + argv[1]);

    std::map<char, unsigned> palette;
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.size() == 8 && line[1] == ' ') {
            palette[line[0]] = static_cast<unsigned>(std::strtoul(line.substr(2).c_str(), nullptr, 16));
        } else {
            rows.push_back(line);
        }
    }
    if (rows.size() != kCells) return fail("the design must have 16 rows");

    for (const std::string& row : rows) {
        if (row.size() != kCells) return fail("every row must have 16 cells");
        for (const char cell : row) {
            if (!palette.contains(cell)) return fail(std::string("no colour for ") + cell);
        }
    }
    // The mark at size x size pixels, encoded as PNG.
    const auto render = [&](int size) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4, 0);
        const int cellPixels = size / kCells;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const unsigned colour = palette[rows[y / cellPixels][x / cellPixels]];
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = static_cast<unsigned char>(colour >> 16);
                p[1] = static_cast<unsigned char>(colour >> 8);
                p[2] = static_cast<unsigned char>(colour);
                p[3] = 255;
            }
        }
        std::string png;
        if (!stbi_write_png_to_func(appendBytes, &png, size, size, 4, pixels.data(), size * 4)) png.clear();
        return png;
    };

    const std::string png = render(kSize);
    if (png.empty()) return fail("PNG encoding failed");
    std::ofstream(argv[2], std::ios::binary) << png;
    if (argc == 6) {
        for (const int size : kIconSizes) {
            const std::string icon = render(size);
            const std::string name = std::string(argv[5]) + "/icon-" + std::to_string(size) + ".png";
            std::ofstream iconOut(name, std::ios::binary);
            iconOut << icon;
            if (icon.empty() || !iconOut) return fail("cannot write " + name);
        }
    }

    std::ostringstream cpp;
    cpp << "// Generated from assets/logo.txt by make_logo.\n"
           "#include \"app/embedded_assets.h\"\n\nnamespace halcyon::assets {\n\n"
           "const unsigned char logoPng[] = {";
    for (std::size_t i = 0; i < png.size(); ++i) {
        cpp << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(static_cast<unsigned char>(png[i])) << ",";
    }
    cpp << "\n};\nconst std::size_t logoPngSize = sizeof(logoPng);\n\n}  // namespace halcyon::assets\n";
    std::ofstream out(argv[3]);
    out << cpp.str();
    if (!out) return fail("cannot write the source");

    std::ostringstream mark;
    mark << "// Generated from assets/logo.txt by make_logo.\n"
            "#include \"host/product_mark.h\"\n\nnamespace halcyon {\n\n"
            "const char* const productMarkRows[kProductMarkCells] = {\n";
    for (const std::string& row : rows) mark << "    \"" << row << "\",\n";
    mark << "};\n\nstd::uint32_t productMarkColor(char letter) {\n    switch (letter) {\n";
    for (const auto& [letter, colour] : palette) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%06X", colour);
        mark << "        case '" << letter << "': return " << hex << ";\n";
    }
    const auto field = palette.find(kFieldLetter);
    if (field == palette.end()) return fail("the design names no field colour");
    char fieldHex[16];
    std::snprintf(fieldHex, sizeof fieldHex, "0x%06X", field->second);
    mark << "        default: return " << fieldHex << ";\n    }\n}\n\n}  // namespace halcyon\n";
    std::ofstream markOut(argv[4]);
    markOut << mark.str();
    return markOut ? 0 : fail("cannot write the mark source");
}
