/*
 * Chooses the font file, and the face inside it, for a language name. The name picks a row of a
 * fixed table, which gives the language tag, the wanted family and the CJK face number. For asks
 * fontconfig with that row first and turns to fixed paths when the answer is empty or is not a
 * Noto CJK file where one is wanted. No choice is stored here, so each call to For runs a new
 * match.
 */
#include "engine/platform/sdl/sdl_text_fonts.h"

#include <filesystem>
#include <map>
#include <utility>

#include <fontconfig/fontconfig.h>

#include "engine/core/log.h"

namespace sc {

namespace {

struct LanguageFont {
    const char* tag;
    const char* family;
    int notoFace;  // -1: not a CJK language
};

const std::map<std::string, LanguageFont>& Languages() {
    static const std::map<std::string, LanguageFont> table{
        {"English", {"en", "DejaVu Sans", -1}},
        {"French", {"fr", "DejaVu Sans", -1}},
        {"German", {"de", "DejaVu Sans", -1}},
        {"Italian", {"it", "DejaVu Sans", -1}},
        {"Portuguese", {"pt", "DejaVu Sans", -1}},
        {"Russian", {"ru", "DejaVu Sans", -1}},
        {"Spanish", {"es", "DejaVu Sans", -1}},
        {"Japanese", {"ja", "Noto Sans CJK JP", 0}},
        {"Korean", {"ko", "Noto Sans CJK KR", 1}},
        {"Simplified Chinese", {"zh-cn", "Noto Sans CJK SC", 2}},
        {"Traditional Chinese", {"zh-tw", "Noto Sans CJK TC", 3}},
    };
    return table;
}

// An unknown name gets the "English" row, so that row must stay: at() throws without it. The table
// never changes, so the returned reference stays valid.
const LanguageFont& Lookup(const std::string& language) {
    auto it = Languages().find(language);
    return it == Languages().end() ? Languages().at("English") : it->second;
}

// Fontconfig returns its nearest font, not necessarily the family asked for, so For has to check
// what came back.
SdlTextFonts::Choice Match(const LanguageFont& font, bool bold) {
    SdlTextFonts::Choice choice;
    if (!FcInit()) return choice;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(font.tag));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch: the first applies the configuration's rules
    // to the pattern, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to the match, so it is copied into the path before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            choice.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                choice.faceIndex = index;
        }
        FcPatternDestroy(match);
    }
    // The pattern holds its own copy of the language set, so both are freed here.
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    return choice;
}

// Where Debian puts the fonts, for machines whose fontconfig cache is missing or stale.
SdlTextFonts::Choice KnownPath(const LanguageFont& font, bool bold) {
    const std::pair<const char*, const char*> candidates =
        font.notoFace >= 0 ? std::pair{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                       "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"}
                           : std::pair{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // Bold falls back to the regular file. Bold Korean tries NotoSansCJK-Bold.ttc, then
    // NotoSansCJK-Regular.ttc, with face 1 either way; the -1 of other languages becomes face 0.
    for (const char* path : {bold ? candidates.first : candidates.second, candidates.second})
        if (std::filesystem::exists(path)) return {path, font.notoFace >= 0 ? font.notoFace : 0};
    return {};
}

}  // namespace

const char* SdlTextFonts::LanguageTag(const std::string& language) {
    return Lookup(language).tag;
}

bool SdlTextFonts::IsCjk(const std::string& language) {
    return Lookup(language).notoFace >= 0;
}

SdlTextFonts::Choice SdlTextFonts::For(const std::string& language, bool bold) {
    const LanguageFont& font = Lookup(language);
    Choice choice = Match(font, bold);
    const bool wantNoto = font.notoFace >= 0;
    const bool gotNoto = choice.path.find("NotoSansCJK") != std::string::npos ||
                         choice.path.find("NotoSerifCJK") != std::string::npos;
    // Fontconfig's index is overridden here: Japanese matched to face 2 of the collection still
    // gets face 0.
    if (wantNoto && gotNoto) choice.faceIndex = font.notoFace;
    // A match without the language's script (fontconfig falls back to anything) is no use.
    if (!choice.Found() || (wantNoto && !gotNoto)) {
        Choice known = KnownPath(font, bold);
        if (known.Found()) return known;
    }
    // A match in another font is kept when the fixed paths are missing too, so the error means
    // that there is no file at all.
    if (!choice.Found())
        Log::Error("no font found for {} (install fonts-dejavu-core and fonts-noto-cjk)", language);
    return choice;
}

}  // namespace sc
