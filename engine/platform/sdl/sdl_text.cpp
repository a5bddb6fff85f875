/*
 * Renders and measures single lines of text with SDL_ttf, picking a face by language, pixel size
 * and weight. RenderLine(), Measure() and Advance() first pass their text through
 * LanguageForText(), which may swap the language for one whose script the text uses;
 * MissingGlyphs() and LineSkip() take the language as given. They all get their face from Font(),
 * whose cache owns the open fonts until destruction.
 */
#include "engine/platform/sdl/sdl_text.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_text_fonts.h"
#include "engine/ui/utf8.h"

namespace sc {

namespace {

// Covers precomposed syllables, the combining jamo and the compatibility jamo.
bool IsHangul(char32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
           (cp >= 0x3130 && cp <= 0x318F);
}
bool IsKana(char32_t cp) {
    return cp >= 0x3040 && cp <= 0x30FF;
}
bool IsHan(char32_t cp) {
    return (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= 0xF900 && cp <= 0xFAFF);
}

// SDL_ttf draws a line with one face. A line in another script than the current language's
// (the language list shows every language in its own name) takes a face that holds it.
std::string LanguageForText(std::string_view utf8, const std::string& language) {
    if (SdlTextFonts::IsCjk(language)) return language;  // the CJK faces hold Latin too
    // Hangul or kana settles the language at once, but Han must wait for the end of the line
    // because Japanese mixes it with kana. Two Han characters followed by a kana give Japanese;
    // Han alone gives Simplified Chinese.
    bool han = false;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (IsHangul(cp)) return "Korean";
        if (IsKana(cp)) return "Japanese";
        han = han || IsHan(cp);
    }
    return han ? "Simplified Chinese" : language;
}

}  // namespace

SdlText::SdlText() {
    ok_ = TTF_Init() == 0;
    if (!ok_) Log::Error("cannot start SDL_ttf: {}", TTF_GetError());
}

SdlText::~SdlText() {
    // Fonts must be closed before TTF_Quit(). Entries for fonts that failed to open are null and
    // are skipped.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (ok_) TTF_Quit();
}

// Returns a font the cache owns, so callers must not close it, or null if none opens. The size is
// clamped before the key is built, so sizes 0 and 1 share an entry.
TTF_Font* SdlText::Font(const std::string& language, int pixelSize, bool bold) {
    if (!ok_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_tuple(language, pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const SdlTextFonts::Choice choice = SdlTextFonts::For(language, bold);
    TTF_Font* font = nullptr;
    if (choice.Found()) font = TTF_OpenFontIndex(choice.path.c_str(), pixelSize, choice.faceIndex);
    // A failure is logged once per language, though each new size or weight tries to open again.
    if (!font && std::find(reported_.begin(), reported_.end(), language) == reported_.end()) {
        reported_.push_back(language);
        Log::Error("cannot open the font for {} ('{}' face {}): {}", language, choice.path,
                   choice.faceIndex, TTF_GetError());
    }
    // A null result is cached too, so a failed combination is not retried on every call.
    fonts_.emplace(key, font);
    return font;
}

// Returns a new surface that the caller must free, or null for empty text, a missing font or a
// failed step. Glyphs are white, with their shape in the alpha channel.
SDL_Surface* SdlText::RenderLine(std::string_view utf8, const std::string& language, int pixelSize,
                                 bool bold) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = Font(LanguageForText(utf8, language), pixelSize, bold);
    if (!font) return nullptr;
    // A string_view need not end in a zero byte, which SDL_ttf's C string functions require.
    const std::string line(utf8);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    return rgba;
}

glm::ivec2 SdlText::Measure(std::string_view utf8, const std::string& language, int pixelSize,
                            bool bold) {
    TTF_Font* font = Font(LanguageForText(utf8, language), pixelSize, bold);
    glm::ivec2 size{0};
    if (!font) return size;
    const std::string line(utf8);
    TTF_SizeUTF8(font, line.c_str(), &size.x, &size.y);
    return size;
}

// Without a font every character except space, newline and tab counts as missing. A character that
// occurs twice is listed twice.
std::vector<char32_t> SdlText::MissingGlyphs(std::string_view utf8, const std::string& language) {
    std::vector<char32_t> missing;
    TTF_Font* font = Font(language, 24, false);
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp == U' ' || cp == U'\n' || cp == U'\t') continue;
        if (!font || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing.push_back(cp);
    }
    return missing;
}

// The code point is encoded as UTF-8 so that LanguageForText() can choose a face from this
// character alone. Returns 0 without a font or metrics.
int SdlText::Advance(char32_t codePoint, const std::string& language, int pixelSize, bool bold) {
    std::string one;
    Utf8::Append(one, codePoint);
    TTF_Font* font = Font(LanguageForText(one, language), pixelSize, bold);
    int advance = 0;
    if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), nullptr, nullptr, nullptr,
                                   nullptr, &advance) != 0)
        advance = 0;
    return advance;
}

int SdlText::LineSkip(const std::string& language, int pixelSize) {
    TTF_Font* font = Font(language, pixelSize, false);
    // Falling back to the pixel size keeps lines apart even when no font opens.
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

}  // namespace sc
