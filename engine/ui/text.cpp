/*
 * Measures a label and finds its best-fit font size. FittedFontSize walks down from fontSize,
 * asking FitsAt about each candidate, and caches the answer with the inputs it compares.
 * PreferredSize and LineCount lay the text out at the size it returns, so measurements follow the
 * fitted size and not the nominal one.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/platform/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/utf8.h"

namespace sc {

namespace {

float WrapWidth(const Text& t) {
    // Zero means no width limit to TextLayout::Break; a label without a RectTransform gets the
    // same.
    if (t.horizontalOverflow != Text::HorizontalOverflow::Wrap) return 0.0f;
    RectTransform* rt = t.GetRectTransform();
    return rt ? rt->Size().x : 0.0f;
}

glm::vec2 BoxOf(const Text& t) {
    RectTransform* rt = t.GetRectTransform();
    return rt ? rt->Size() : glm::vec2(0.0f);
}

// The widest run of letters between spaces (wide characters may break anywhere).
float WidestWord(std::string_view utf8, float size, bool bold, const TextMetrics& metrics) {
    float widest = 0.0f;
    float word = 0.0f;
    for (char32_t c : Utf8::Decode(utf8)) {
        if (c == U' ' || c == U'\n' || Utf8::IsWide(c)) {
            widest = std::max(widest, word);
            // The wide character ends the run before it and its own advance starts the next, so
            // letters directly after it are measured together with it.
            word = Utf8::IsWide(c) ? metrics.Advance(c, size, bold) : 0.0f;
            continue;
        }
        word += metrics.Advance(c, size, bold);
    }
    return std::max(widest, word);
}

// Canvas units of rounding. Widths must fit with this much to spare: the renderer breaks a
// line at the box's width measured in pixels, and a word that fits only within the rounding
// would be broken between letters there.
constexpr float kFitSlack = 0.5f;
constexpr int kFitSteps = 48;

}  // namespace

bool Text::FitsAt(float size) const {
    const glm::vec2 box = BoxOf(*this);
    // Reporting a fit here makes FittedFontSize settle on fontSize, the first size it tries.
    if (box.x <= 0.0f || box.y <= 0.0f || text.empty()) return true;
    const TextMetrics& metrics = TextMetrics::Current();
    const bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    // Break would split such a word between letters, and the resulting lines could all pass the
    // width test below, so words are checked first. In a box 100 wide a word of 99.6 is refused,
    // as the limit is 99.5.
    if (wrap && WidestWord(text, size, bold, metrics) > box.x - kFitSlack) return false;
    const auto lines = TextLayout::Break(text, size, bold, WrapWidth(*this), wrap, metrics);
    for (const auto& line : lines)
        if (line.width > box.x - kFitSlack) return false;
    const float height = metrics.LineHeight(size) * lineSpacing * static_cast<float>(lines.size());
    return verticalOverflow == VerticalOverflow::Overflow || height <= box.y + kFitSlack;
}

float Text::FittedFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    // Keeps the search going downwards even when the minimum is set above fontSize.
    const float minSize = std::min(resizeTextMinSize, fontSize);
    const TextMetrics& metrics = TextMetrics::Current();
    const glm::vec2 box = BoxOf(*this);
    const std::string& language = Localization::CurrentLanguage();
    if (fit_.text == text && fit_.fontSize == fontSize && fit_.minSize == minSize &&
        fit_.box == box && fit_.metrics == &metrics && fit_.language == language)
        return fit_.fitted;
    // The answer when none of the sizes fits.
    float fitted = minSize;
    for (int i = 0; i <= kFitSteps; ++i) {
        // Both ends are tried, 49 sizes in all: from 40 to 10 a step is 0.625, so i = 16 tries 30.
        const float size = fontSize - (fontSize - minSize) * static_cast<float>(i) / kFitSteps;
        if (FitsAt(size)) {
            fitted = size;
            break;
        }
    }
    fit_ = {text, language, &metrics, fontSize, minSize, box, fitted};
    return fitted;
}

glm::vec2 Text::PreferredSize() const {
    const TextMetrics& metrics = TextMetrics::Current();
    const float size = FittedFontSize();
    const auto lines = TextLayout::Break(text, size, bold, WrapWidth(*this),
                                         horizontalOverflow == HorizontalOverflow::Wrap, metrics);
    float width = 0.0f;
    for (const auto& line : lines) width = std::max(width, line.width);
    const float height = metrics.LineHeight(size) * lineSpacing * static_cast<float>(lines.size());
    return {width, height};
}

// An empty text counts as one line, because Break closes a last paragraph even if nothing is in
// it.
int Text::LineCount() const {
    return static_cast<int>(TextLayout::Break(text, FittedFontSize(), bold, WrapWidth(*this),
                                              horizontalOverflow == HorizontalOverflow::Wrap,
                                              TextMetrics::Current())
                                .size());
}

}  // namespace sc
