#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace sc {

// Fonts by language and size through SDL_ttf. Opened fonts are kept for the life of the
// object. Needs no window.
class SdlText {
  public:
    SdlText();
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool Ok() const { return ok_; }
    // Null, logged once per language, when no font can be opened for it.
    TTF_Font* Font(const std::string& language, int pixelSize, bool bold);
    // One line, white with the glyphs' coverage in alpha, as RGBA bytes (SDL_PIXELFORMAT_ABGR8888);
    // null for an empty line or when no font is there. The caller frees it.
    SDL_Surface* RenderLine(std::string_view utf8, const std::string& language, int pixelSize,
                            bool bold);
    glm::ivec2 Measure(std::string_view utf8, const std::string& language, int pixelSize,
                       bool bold);
    // Code points of the text that the language's font has no glyph for (spaces and line
    // breaks aside).
    std::vector<char32_t> MissingGlyphs(std::string_view utf8, const std::string& language);
    // Advance in pixels of one code point at a size, 0 when the font has no such glyph.
    int Advance(char32_t codePoint, const std::string& language, int pixelSize, bool bold);
    int LineSkip(const std::string& language, int pixelSize);

  private:
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts_;
    std::vector<std::string> reported_;
    bool ok_ = false;
};

}  // namespace sc
