/*
 * Checks that each supported language gets a font able to draw it. The parameterised tests take
 * one sample line per language, look for missing glyphs and render the line to count its inked
 * pixels. The others pin which font file and face a language name selects, and what happens when a
 * line is in another script than the current language. They depend on the fonts installed on the
 * machine, namely DejaVu Sans and Noto Sans CJK.
 */
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/platform/sdl/sdl_text_fonts.h"
#include "engine/ui/utf8.h"

namespace sc {
namespace {

// A line and the language it is to be drawn in.
struct Sample {
    std::string language;
    std::string line;
};

// GoogleTest finds this by its name and argument type, and prints the language in its messages
// instead of the raw contents of the struct.
void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.language;
}

class TextFontsTest : public ::testing::TestWithParam<Sample> {
  protected:
    // One SdlText serves all the samples, so it is not set up anew for each. It is static because
    // GoogleTest runs these two functions once per suite, outside any test object.
    static void SetUpTestSuite() { text = new SdlText(); }
    static void TearDownTestSuite() {
        delete text;
        text = nullptr;
    }
    static SdlText* text;
};
SdlText* TextFontsTest::text = nullptr;

std::string Hex(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) out += " U+" + std::to_string(static_cast<unsigned>(cp));
    return out;
}

TEST_P(TextFontsTest, TheLanguagesFontHasEveryGlyphOfTheLine) {
    ASSERT_TRUE(text->Ok());
    // Asked two ways: here through SdlText's own answer, and below through SDL_ttf, so that a
    // mistake in the first cannot hide itself.
    const auto missing = text->MissingGlyphs(GetParam().line, GetParam().language);
    EXPECT_TRUE(missing.empty()) << "missing:" << Hex(missing);
    // TTF_GlyphIsProvided32 on the very face chosen for the language, code point by code point.
    TTF_Font* font = text->Font(GetParam().language, 32, false);
    ASSERT_NE(font, nullptr);
    // The line is UTF-8, so it is decoded first: "ß" is two bytes but one glyph to look up.
    for (char32_t cp : Utf8::Decode(GetParam().line))
        if (cp != U' ') {
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)))
                << "U+" << static_cast<unsigned>(cp);
        }
}

TEST_P(TextFontsTest, TheLineRendersToAPictureOfItsMeasuredSize) {
    // The surface belongs to the caller, hence the SDL_FreeSurface at the end.
    SDL_Surface* surface = text->RenderLine(GetParam().line, GetParam().language, 32, false);
    ASSERT_NE(surface, nullptr);
    const glm::ivec2 measured = text->Measure(GetParam().line, GetParam().language, 32, false);
    EXPECT_EQ(surface->w, measured.x);
    EXPECT_GT(surface->w, 100);
    // Counts pixels more than half opaque, since a surface of the right size could still be blank.
    // A row takes pitch bytes, which may be more than w * 4, and the fourth byte of a pixel is
    // read as its alpha.
    int inked = 0;
    const auto* pixels = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (pixels[y * surface->pitch + x * 4 + 3] > 128) ++inked;
    EXPECT_GT(inked, 200) << "glyphs were drawn";
    SDL_FreeSurface(surface);
}

// The European lines end in words with accented or special letters, so a font with nothing but
// plain Latin would not pass.
INSTANTIATE_TEST_SUITE_P(
    ElevenLanguages, TextFontsTest,
    ::testing::Values(Sample{"English", "Hold to climb, release to block! Stage 12"},
                      Sample{"French",
                             "Maintenez pour grimper, relâchez pour bloquer ! Château, où ç"},
                      Sample{"German", "Halten zum Klettern, loslassen zum Blocken! Größe Übung"},
                      Sample{"Italian", "Tieni premuto per salire, rilascia per parare! Più già"},
                      Sample{"Japanese", "長押しで登り、離すと盾で防御！ステージクリア"},
                      Sample{"Korean", "길게 눌러 오르고, 떼면 방패로 막습니다! 스테이지 클리어"},
                      Sample{"Portuguese", "Segure para subir, solte para bloquear! Ação não"},
                      Sample{"Russian", "Удерживайте, чтобы лезть, отпустите для защиты! Ёжик"},
                      Sample{"Spanish", "¡Mantén para escalar, suelta para bloquear! Año"},
                      Sample{"Simplified Chinese", "按住攀爬，松开举盾防御！关卡完成"},
                      Sample{"Traditional Chinese", "按住攀爬，鬆開舉盾防禦！關卡完成"}),
    [](const auto& info) {
        std::string name = info.param.language;
        // GoogleTest does not allow spaces in test names, so "Simplified Chinese" becomes
        // "SimplifiedChinese".
        std::erase(name, ' ');
        return name;
    });

// The Noto CJK collection keeps its regional faces in one file. The same Chinese character can be
// drawn differently in each, so the right path with the wrong index would still show the wrong
// forms.
TEST(TextFontsChoiceTest, CjkFacesArePinnedByLanguage) {
    struct Case {
        const char* language;
        int face;
    };
    for (const Case& c : {Case{"Japanese", 0}, Case{"Korean", 1}, Case{"Simplified Chinese", 2},
                          Case{"Traditional Chinese", 3}}) {
        const SdlTextFonts::Choice choice = SdlTextFonts::For(c.language, false);
        ASSERT_TRUE(choice.Found()) << c.language;
        EXPECT_NE(choice.path.find("NotoSansCJK"), std::string::npos) << choice.path;
        EXPECT_EQ(choice.faceIndex, c.face) << c.language;
    }
}

TEST(TextFontsChoiceTest, LatinAndCyrillicUseDejaVuAndUnknownNamesFallBackToIt) {
    // "Klingon" stands for a name the choice does not know, which must still lead to a usable
    // font.
    for (const char* language : {"English", "Russian", "Klingon"}) {
        const SdlTextFonts::Choice choice = SdlTextFonts::For(language, false);
        EXPECT_NE(choice.path.find("DejaVuSans"), std::string::npos)
            << language << ": " << choice.path;
    }
}

// The same word is missing glyphs under English and complete under Korean, so the language passed
// in matters to this check.
TEST(TextFontsChoiceTest, LatinFontLacksHangulSoTheLanguageDecidesTheFont) {
    SdlText text;
    EXPECT_FALSE(text.MissingGlyphs("막습니다", "English").empty());
    EXPECT_TRUE(text.MissingGlyphs("막습니다", "Korean").empty());
}

TEST(TextFontsChoiceTest, ALineInAnotherScriptTakesAFaceThatHoldsIt) {
    SdlText text;
    ASSERT_TRUE(text.Ok());
    struct Case {
        const char* line;
        const char* owner;
    };
    // The language list shows each language in its own name whatever the current language.
    for (const Case& c : {Case{"한국어", "Korean"}, Case{"日本語", "Japanese"},
                          Case{"简体中文", "Simplified Chinese"}}) {
        for (const char* current : {"English", "German", "Russian"}) {
            // Equal measurements stand in for the same face: a line measured under the current
            // language must come out as large as under its own.
            EXPECT_EQ(text.Measure(c.line, current, 32, false),
                      text.Measure(c.line, c.owner, 32, false))
                << c.line << " in " << current;
        }
    }
    // A Latin line needs no other face, so its size must be the same under both languages.
    EXPECT_EQ(text.Measure("Deutsch", "English", 32, false),
              text.Measure("Deutsch", "German", 32, false));
}

}  // namespace
}  // namespace sc
