/*
 * Checks the cache that places rendered lines of text on shared GL textures called pages. The
 * tests ask a fresh cache for lines through Get, then judge the answers by texture, corners and
 * size, and by the cache's own counts. For the pixels, ExpectCoverageKeptInPlace compares two
 * paths: ReadPage fetches a placed line back from its texture, and AlphaOf takes the alpha of the
 * same line rendered anew by SdlText. The desktop and GLES suites both run that comparison.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/render/gl_text_cache.h"
#include "tests/support/render_fixture.h"

namespace sc {
namespace {

class GlTextCacheTest : public RenderFixture {};

// The comparisons are strict, so lines that merely share an edge do not overlap: one ending at
// 0.25 and one starting at 0.25 pass. Corners are relative to a texture, so the answer means
// something only for two lines on the same one.
bool Overlap(const GlTextCache::Line& a, const GlTextCache::Line& b) {
    return a.uvMin.x < b.uvMax.x && b.uvMin.x < a.uvMax.x && a.uvMin.y < b.uvMax.y &&
           b.uvMin.y < a.uvMax.y;
}

TEST_F(GlTextCacheTest, LinesShareAPageWithoutOverlapping) {
    SdlText text;
    GlTextCache cache(text);
    const GlTextCache::Line a = cache.Get("Stage 12", "English", 48, false);
    const GlTextCache::Line b = cache.Get("스테이지", "Korean", 48, false);
    const GlTextCache::Line c = cache.Get("Stage 12", "English", 96, true);
    ASSERT_NE(a.texture, 0u);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.texture, c.texture);
    EXPECT_FALSE(Overlap(a, b));
    EXPECT_FALSE(Overlap(a, c));
    EXPECT_FALSE(Overlap(b, c));
    const float s = static_cast<float>(GlTextCache::kPageSize);
    EXPECT_FLOAT_EQ((a.uvMax.x - a.uvMin.x) * s, static_cast<float>(a.size.x));
    // Repeating the first request must give the first place again; the count of 3 below shows that
    // it added no fourth entry.
    EXPECT_EQ(cache.Get("Stage 12", "English", 48, false).uvMin, a.uvMin) << "cached";
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.PageCount(), 1u);
}

TEST_F(GlTextCacheTest, UnusedLinesAndEmptyPagesAreDropped) {
    SdlText text;
    GlTextCache cache(text);
    for (int i = 0; i < 400; ++i)
        cache.Get("Line number " + std::to_string(i), "English", 64, false);
    EXPECT_GT(cache.PageCount(), 1u) << "a full page opens another";
    cache.EndFrame(2);
    cache.Get("Line number 7", "English", 64, false);
    cache.EndFrame(2);
    cache.EndFrame(2);
    EXPECT_EQ(cache.Size(), 1u) << "only the line still drawn stays";
    EXPECT_EQ(cache.PageCount(), 1u);
}

TEST_F(GlTextCacheTest, ALineLargerThanAPageGetsATextureOfItsOwn) {
    SdlText text;
    GlTextCache cache(text);
    const GlTextCache::Line huge = cache.Get(std::string(40, 'W'), "English", 200, false);
    EXPECT_NE(huge.texture, 0u);
    EXPECT_GT(huge.size.x, GlTextCache::kPageSize);
    // Corners from 0 to 1 mean the line fills its whole texture, which PageCount does not count as
    // a page.
    EXPECT_EQ(huge.uvMin, glm::vec2(0.0f));
    EXPECT_EQ(huge.uvMax, glm::vec2(1.0f));
    EXPECT_EQ(cache.PageCount(), 0u);
    // The first call ends the frame that asked for the line; the second ends one that did not, and
    // with 0 the line must be gone by then.
    cache.EndFrame(0);
    cache.EndFrame(0);
    EXPECT_EQ(cache.Size(), 0u);
}

// What a page holds where a line was put, read back through a framebuffer: one byte a texel.
std::vector<std::uint8_t> ReadPage(const GlTextCache::Line& line) {
    // Corners become texels again. Adding 0.5 before the cut to int rounds to the nearest: 28.9999
    // would otherwise give 28 and read one texel off. The scale is the page size, so this suits
    // lines on a page, not one with its own texture.
    const glm::ivec2 at(line.uvMin * static_cast<float>(GlTextCache::kPageSize) + 0.5f);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, line.texture, 0);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(line.size.x * line.size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_RGBA reads back from any colour attachment, on GLES too: red carries the coverage.
    glReadPixels(at.x, at.y, line.size.x, line.size.y, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // 4 is GL's default, put back so that later reads find the state they expect.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    std::vector<std::uint8_t> red(texels.size() / 4);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = texels[i * 4];
    return red;
}

// Reads each pixel as 32 bits, so the surface must have that format. Rows are stepped by pitch,
// which may exceed the width in bytes, and the result has no padding, matching ReadPage's order.
std::vector<std::uint8_t> AlphaOf(SDL_Surface& surface) {
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            alpha.push_back(static_cast<std::uint8_t>(row[x] >> surface.format->Ashift));
    }
    return alpha;
}

// Lines whose widths are no multiple of four (rows of single bytes, packed), after another
// line on the same shelf: each keeps its coverage, to the byte, where its corners say.
void ExpectCoverageKeptInPlace() {
    SdlText text;
    GlTextCache cache(text);
    for (const char* line : {"Wide line 1", "Stage 7!", "Ü", "ステージ"}) {
        // 0xE3 is the first UTF-8 byte of the katakana line; "Ü" starts with 0xC3 and so stays
        // English.
        const char* language = line[0] == '\xe3' ? "Japanese" : "English";
        const GlTextCache::Line& placed = cache.Get(line, language, 29, true);
        SDL_Surface* surface = text.RenderLine(line, language, 29, true);
        ASSERT_NE(surface, nullptr) << line;
        ASSERT_EQ(placed.size, glm::ivec2(surface->w, surface->h)) << line;
        const std::vector<std::uint8_t> expected = AlphaOf(*surface);
        SDL_FreeSurface(surface);
        EXPECT_EQ(ReadPage(placed), expected) << line;
        // Two blank pictures would also be equal, so the line must hold some nearly solid texel.
        EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 200) << line;
    }
    EXPECT_EQ(cache.PageCount(), 1u);
}

TEST_F(GlTextCacheTest, APageKeepsEachLinesCoverageAsOneByteATexel) {
    ExpectCoverageKeptInPlace();
    SdlText text;
    GlTextCache cache(text);
    const GlTextCache::Line& line = cache.Get("Stage 12", "English", 48, false);
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, line.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_R8) << "a page is a megabyte, not four";
}

class GlTextCacheGlesTest : public RenderFixture {
  protected:
    bool PreferGles() const override { return true; }
};

TEST_F(GlTextCacheGlesTest, APageKeepsEachLinesCoverageOnGlesAsOnDesktop) {
    // PreferGles only states a wish; the context actually made decides whether the test can run.
    if (!window.IsGles()) GTEST_SKIP() << "no GLES 3.0 context here";
    ExpectCoverageKeptInPlace();
}

}  // namespace
}  // namespace sc
