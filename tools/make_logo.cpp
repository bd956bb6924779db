// Renders the 16 x 16 cell product mark (assets/logo.txt) into a 256 x 256 PNG
// and a C++ source that embeds it, and writes the cells and their colours as a
// second source, so that the window icon and the mark drawn in the window come
// from the same design. Build-time tool.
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
    if (argc != 5) return fail("usage: make_logo DESIGN PNG_OUT CPP_OUT MARK_CPP_OUT");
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

    std::vector<unsigned char> pixels(kSize * kSize * 4, 0);
    for (int y = 0; y < kSize; ++y) {
        const std::string& row = rows[y / kCellPixels];
        if (row.size() != kCells) return fail("every row must have 16 cells");
        for (int x = 0; x < kSize; ++x) {
            const char cell = row[x / kCellPixels];
            const auto colour = palette.find(cell);
            if (colour == palette.end()) return fail(std::string("no colour for ") + cell);
            unsigned char* p = &pixels[(y * kSize + x) * 4];
            p[0] = static_cast<unsigned char>(colour->second >> 16);
            p[1] = static_cast<unsigned char>(colour->second >> 8);
            p[2] = static_cast<unsigned char>(colour->second);
            p[3] = 255;
        }
    }

    std::string png;
    if (!stbi_write_png_to_func(appendBytes, &png, kSize, kSize, 4, pixels.data(), kSize * 4))
        return fail("PNG encoding failed");
    std::ofstream(argv[2], std::ios::binary) << png;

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
