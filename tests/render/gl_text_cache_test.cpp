/*
 * Exercises the cache that keeps rendered lines of text in shared page textures: how lines are
 * packed, when they are dropped, and what happens to a line too large for a page. Each test builds
 * its own cache, so the counts of lines and pages start from nothing.
 */
#include <algorithm>

#include "engine/platform/sdl/sdl_text.h"
#include "engine/render/gl_text_cache.h"
#include "tests/support/render_fixture.h"

namespace sc {
namespace {

class GlTextCacheTest : public RenderFixture {};

// The comparisons are strict, so two lines that merely share an edge do not overlap.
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
    // On a shared page the UV width times the page size must give back the line's width in pixels,
    // or the text would be drawn stretched.
    EXPECT_FLOAT_EQ((a.uvMax.x - a.uvMin.x) * s, static_cast<float>(a.size.x));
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
    // Such a line fills its texture from 0 to 1 and is not counted as a page, yet it ages out like
    // the others.
    EXPECT_EQ(huge.uvMin, glm::vec2(0.0f));
    EXPECT_EQ(huge.uvMax, glm::vec2(1.0f));
    EXPECT_EQ(cache.PageCount(), 0u);
    cache.EndFrame(0);
    cache.EndFrame(0);
    EXPECT_EQ(cache.Size(), 0u);
}

}  // namespace
}  // namespace sc
