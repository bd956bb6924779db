// The fonts and pictures compiled into the program, made at build time from
// assets/ and Debian's Noto fonts (tools/embed_files.py writes the bytes).
#pragma once

#include <cstddef>

namespace halcyon::assets {

struct AssetBytes {
    const unsigned char* data;
    std::size_t size;
};

extern const AssetBytes notoSansRegular;
extern const AssetBytes notoSansBold;
extern const AssetBytes notoSansExtraBold;
extern const AssetBytes pixelifySansRegular;
extern const AssetBytes pixelifySansMedium;

extern const AssetBytes artwork1;  // JPEG, 1920 x 960
extern const AssetBytes artwork2;  // JPEG, 1920 x 900

// Four launchers in LauncherKind order, each at 32, 64 and 128 pixels (PNG).
inline constexpr int kIconLaunchers = 4;
inline constexpr int kIconSizes = 3;
extern const AssetBytes launcherIcons[kIconLaunchers * kIconSizes];

}  // namespace halcyon::assets
