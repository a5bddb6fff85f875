/*
 * Checks line breaking, text width and UTF-8 decoding with the approximate metrics, whose fixed
 * character widths let the expected breaks be worked out by hand. No engine or canvas is needed.
 */
#include <gtest/gtest.h>

#include "engine/ui/approx_text_metrics.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/utf8.h"

namespace sc {
namespace {

// Breaks the text at size 10 and returns just the line strings, so results compare directly.
std::vector<std::string> Lines(const std::string& text, float width) {
    ApproxTextMetrics metrics;
    std::vector<std::string> out;
    for (const auto& l : TextLayout::Break(text, 10.0f, false, width, true, metrics))
        out.push_back(l.text);
    return out;
}

TEST(TextLayoutTest, BreaksAtSpacesNewlinesAndInsideLongWords) {
    // 5.5 units per letter, 3 per space at size 10.
    EXPECT_EQ(Lines("hello world", 40), (std::vector<std::string>{"hello", "world"}));
    EXPECT_EQ(Lines("hi you", 100), (std::vector<std::string>{"hi you"}));
    EXPECT_EQ(Lines("a\nb", 100), (std::vector<std::string>{"a", "b"}));
    // Four letters take 22 units and a fifth would need 27.5, so the word is split after "abcd".
    EXPECT_EQ(Lines("abcdefgh", 23), (std::vector<std::string>{"abcd", "efgh"}));
}

TEST(TextLayoutTest, WideCharactersBreakAnywhereAndMeasureOneEm) {
    const std::string kana = "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86";  // three kana
    // Each kana is 10 units wide, so two fit into 25.
    EXPECT_EQ(Lines(kana, 25).size(), 2u);
    ApproxTextMetrics metrics;
    EXPECT_FLOAT_EQ(metrics.Width(kana, 10.0f, false), 30.0f);
    EXPECT_EQ(Utf8::Length(kana), 3u);
}

TEST(TextLayoutTest, MalformedUtf8DecodesToReplacementCharacters) {
    const auto cps = Utf8::Decode("a\xc3");  // truncated sequence
    ASSERT_EQ(cps.size(), 2u);
    EXPECT_EQ(cps[1], U'\uFFFD');
    // These bytes would decode to U+D800, which UTF-8 does not allow.
    EXPECT_EQ(Utf8::Decode("\xed\xa0\x80")[0], U'\uFFFD');  // a surrogate
}

}  // namespace
}  // namespace sc
