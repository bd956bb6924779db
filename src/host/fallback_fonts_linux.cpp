// Fallback fonts through fontconfig: the best sans-serif face for each group
// of scripts, kept only when it really covers a sample of that group.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <initializer_list>

#include "host/fallback_fonts.h"

namespace halcyon {
namespace {

struct Wanted {
    const char* language;  // fontconfig language tag, or nullptr
    std::initializer_list<FcChar32> samples;
};

void addMatch(FcConfig* config, const Wanted& wanted, std::vector<FallbackFont>& list) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* chars = FcCharSetCreate();
    for (FcChar32 c : wanted.samples) FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    if (wanted.language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(wanted.language));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* covered = nullptr;
        // fontconfig always answers with something; keep it only if it draws the samples.
        bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &covered) == FcResultMatch;
        for (FcChar32 c : wanted.samples) covers = covers && FcCharSetHasChar(covered, c);
        if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            const std::string path = reinterpret_cast<const char*>(file);
            std::error_code error;
            bool known = false;
            for (const FallbackFont& font : list) known = known || (font.path == path && font.index == index);
            if (!known && std::filesystem::is_regular_file(path, error)) list.push_back({path, index});
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
}

}  // namespace

std::vector<FallbackFont> fallbackFontFiles(bool wantCjk) {
    std::vector<FallbackFont> list;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return list;
    // Latin Extended (Ł), Greek (λ) and Cyrillic (Ж).
    addMatch(config, {nullptr, {0x0141, 0x03BB, 0x0416}}, list);
    if (wantCjk) {
        addMatch(config, {"zh-cn", {0x4E2D, 0x6587}}, list);  // 中文
        addMatch(config, {"ja", {0x3042, 0x30A2}}, list);     // あ ア
        addMatch(config, {"ko", {0xD55C, 0xAE00}}, list);     // 한글
    }
    FcConfigDestroy(config);
    // Nothing else in the program uses fontconfig: without this its caches of
    // every font on the system (several MiB) stay mapped for the whole run.
    FcFini();
    return list;
}

}  // namespace halcyon
