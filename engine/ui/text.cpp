#include "engine/ui/text.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"

namespace sc {

namespace {

float WrapWidth(const Text& t) {
    if (t.horizontalOverflow != Text::HorizontalOverflow::Wrap) return 0.0f;
    RectTransform* rt = t.GetRectTransform();
    return rt ? rt->Size().x : 0.0f;
}

}  // namespace

glm::vec2 Text::PreferredSize() const {
    const TextMetrics& metrics = TextMetrics::Current();
    const auto lines = TextLayout::Break(text, fontSize, bold, WrapWidth(*this),
                                         horizontalOverflow == HorizontalOverflow::Wrap, metrics);
    float width = 0.0f;
    for (const auto& line : lines) width = std::max(width, line.width);
    const float height =
        metrics.LineHeight(fontSize) * lineSpacing * static_cast<float>(lines.size());
    return {width, height};
}

int Text::LineCount() const {
    return static_cast<int>(TextLayout::Break(text, fontSize, bold, WrapWidth(*this),
                                              horizontalOverflow == HorizontalOverflow::Wrap,
                                              TextMetrics::Current())
                                .size());
}

}  // namespace sc
