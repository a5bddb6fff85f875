#pragma once

#include <string>

namespace sc {

// Which font file (and face of a collection) covers a language. SDL_ttf has no fallback
// chain, so one face must hold every glyph of a line: DejaVu for Latin and Cyrillic, the
// Noto CJK collection for Japanese, Korean and Chinese, with the face pinned per language
// (its faces are 0 JP, 1 KR, 2 SC, 3 TC; fontconfig alone prefers a Chinese face).
class SdlTextFonts {
  public:
    struct Choice {
        std::string path;
        int faceIndex = 0;
        bool Found() const { return !path.empty(); }
    };

    // `language` is a language name of the localization table ("English", "Korean", ...);
    // an unknown name gets the Latin font.
    static Choice For(const std::string& language, bool bold);
    // The fontconfig language tag for a language name ("ja", "zh-cn", ...).
    static const char* LanguageTag(const std::string& language);
    static bool IsCjk(const std::string& language);
};

}  // namespace sc
