/*
 * Builds the UI geometry of a frame in one shared vertex list, with draw ranges that say how to
 * draw it. Build takes the items in list order and sends them down the image path or the text
 * path. Both note the vertex count, append their quads, then hand the noted count to AddRange, so
 * ranges follow the order of the vertices. Broken lines are cached per text component from one
 * Build to the next.
 */
#include "engine/render/ui_frame_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/graphics/quad_builder.h"
#include "engine/graphics/sprite_library.h"
#include "engine/render/gl_text_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_draw_list.h"

namespace sc {

namespace {

// The item's quad as centre, axes and half size; UI items may be turned or scaled.
QuadShapeSpec Frame(const UiDrawItem& item) {
    // Corners 0 and 2 are opposite each other, so their midpoint is the centre even when the quad
    // is turned; 1 and 3 are the neighbours of corner 0.
    const glm::vec2 bl = item.corners[0], tl = item.corners[1], br = item.corners[3];
    QuadShapeSpec spec;
    const glm::vec2 center = (item.corners[0] + item.corners[2]) * 0.5f;
    const glm::vec2 across = br - bl;
    const glm::vec2 along = tl - bl;
    const float w = glm::length(across);
    const float h = glm::length(along);
    spec.center = {center, 0.0f};
    // A zero width or height would divide by zero, so the plain x or y axis stands in while the
    // half size stays 0.
    spec.right = w > 0.0f ? glm::vec3(across / w, 0.0f) : glm::vec3(1, 0, 0);
    spec.up = h > 0.0f ? glm::vec3(along / h, 0.0f) : glm::vec3(0, 1, 0);
    spec.halfSize = {w * 0.5f, h * 0.5f};
    return spec;
}

// Start angle of a radial fill, measured clockwise from straight up.
float RadialStart(int origin) {
    switch (origin) {
        case 0:
            return glm::pi<float>();  // bottom
        case 1:
            return glm::half_pi<float>();  // right
        case 2:
            return 0.0f;  // top
        default:
            return glm::three_over_two_pi<float>();  // left
    }
}

// Share of the spare width that goes to the left of a line: an 80 wide line in a 200 wide rect
// starts at 0, 60 or 120.
float AlignX(Text::Anchor a) {
    switch (a) {
        case Text::Anchor::UpperLeft:
        case Text::Anchor::MiddleLeft:
        case Text::Anchor::LowerLeft:
            return 0.0f;
        case Text::Anchor::UpperRight:
        case Text::Anchor::MiddleRight:
        case Text::Anchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

float AlignY(Text::Anchor a) {  // 0 top, 1 bottom
    switch (a) {
        case Text::Anchor::UpperLeft:
        case Text::Anchor::UpperCenter:
        case Text::Anchor::UpperRight:
            return 0.0f;
        case Text::Anchor::LowerLeft:
        case Text::Anchor::LowerCenter:
        case Text::Anchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

// An item with both an image and a text is drawn as the image. The line cache is trimmed only
// after the loop, because AddText holds references into it; with 10 items it is emptied once it
// holds more than 84 layouts.
void UiFrameBuilder::Build(const std::vector<UiDrawItem>& items, const std::string& language,
                           GlTextCache* texts, UiFrame& frame) {
    frame.Clear();
    for (const UiDrawItem& item : items) {
        if (item.image)
            AddImage(item, frame);
        else if (item.text && texts)
            AddText(item, language, *texts, frame);
    }
    // Texts that went away must not pile up; the next frame lays the live ones out again.
    if (layouts_.size() > items.size() * 2 + 64) layouts_.clear();
}

// Covers the vertices from `first` to the end of the list. Only the range directly before may
// grow, which keeps the drawing order. Under one clip, quads with textures 0, 7 and 0 share one
// range, and a following 9 opens another.
void UiFrameBuilder::AddRange(const UiDrawItem& item, UiFrame& frame, int first, unsigned texture) {
    const int count = static_cast<int>(frame.vertices.size()) - first;
    if (count <= 0) return;
    const glm::vec4 clip =
        item.clipped ? glm::vec4(item.clip.min, item.clip.Size()) : glm::vec4(0.0f);
    if (!frame.ranges.empty()) {
        UiDrawRange& last = frame.ranges.back();
        // Untextured shapes never sample, so they join a run of any texture.
        const bool sameTexture = last.texture == texture || texture == 0 || last.texture == 0;
        if (sameTexture && last.clipped == item.clipped && last.clip == clip &&
            last.first + last.count == first) {
            last.count += count;
            // A run that began untextured takes the first real texture it meets; after that only
            // this texture or 0 can join.
            if (last.texture == 0) last.texture = texture;
            return;
        }
    }
    frame.ranges.push_back({first, count, texture, item.clipped, clip});
}

void UiFrameBuilder::AddImage(const UiDrawItem& item, UiFrame& frame) {
    const Image& image = *item.image;
    QuadShapeSpec spec = Frame(item);
    spec.color = item.color;
    switch (image.shape) {
        case Image::Shape::Rect:
            spec.kind = QuadShape::Solid;
            break;
        case Image::Shape::RoundedRect:
            spec.kind = QuadShape::RoundedRect;
            spec.param = image.cornerRadius * item.pixelScale;
            break;
        case Image::Shape::Circle:
            spec.kind = QuadShape::Ellipse;
            break;
    }
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f && image.fillMethod != Image::FillMethod::None) return;
    if (image.fillMethod == Image::FillMethod::Horizontal ||
        image.fillMethod == Image::FillMethod::Vertical) {
        // The filled part is a shorter quad anchored at the fill's origin.
        const bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
        const glm::vec3 axis = horizontal ? spec.right : spec.up;
        float& half = horizontal ? spec.halfSize.x : spec.halfSize.y;
        const float fromFar = image.fillOrigin == 1 || image.fillOrigin == 2 ? 1.0f : -1.0f;
        // The centre must move before `half` shrinks, since the shift needs the full half size.
        // With half 50, fill 0.25 and origin 0 the centre moves by -37.5 and half becomes 12.5, so
        // the quad covers -50 to -25.
        spec.center += axis * (fromFar * half * (1.0f - fill));
        half *= fill;
    } else if (image.fillMethod == Image::FillMethod::Radial360 && fill < 1.0f) {
        // Packs fraction, start angle and direction: a clockwise quarter from the right is 0.25,
        // half pi and 1. A full radial fill skips this and stays a whole shape.
        spec.fill = {fill, RadialStart(image.fillOrigin), image.fillClockwise ? 1.0f : -1.0f, 0.0f};
    }
    const int first = static_cast<int>(frame.vertices.size());
    const SpriteDef* def = image.sprite.empty() ? nullptr : SpriteLibrary::Get(image.sprite);
    // A radial fill cuts each layer around its own centre; concentric layers fill as one.
    if (def) {
        QuadBuilder::AppendSprite(frame.vertices, spec, *def);
    } else {
        QuadBuilder::Append(frame.vertices, spec);
    }
    AddRange(item, frame, first, 0);
}

// Keyed by the component, checked against everything the lines depend on: a text at the
// address of a gone one is laid out afresh unless its inputs are the very same.
const std::vector<TextLayout::Line>& UiFrameBuilder::LinesOf(const Text& text,
                                                             const std::string& language,
                                                             float fontSize, float maxWidth,
                                                             bool wrap,
                                                             const TextMetrics& metrics) {
    // A new text gets an empty layout whose null metrics match no real object, so its first call
    // falls through to the breaking below. References into an unordered_map outlast a rehash, so
    // the result holds until the map is cleared.
    Layout& layout = layouts_[&text];
    if (layout.metrics == &metrics && layout.fontSize == fontSize && layout.maxWidth == maxWidth &&
        layout.bold == text.bold && layout.wrap == wrap && layout.text == text.text &&
        layout.language == language)
        return layout.lines;
    layout.text = text.text;
    layout.language = language;
    layout.metrics = &metrics;
    layout.fontSize = fontSize;
    layout.maxWidth = maxWidth;
    layout.bold = text.bold;
    layout.wrap = wrap;
    layout.lines = TextLayout::Break(text.text, fontSize, text.bold, maxWidth, wrap, metrics);
    return layout.lines;
}

void UiFrameBuilder::AddText(const UiDrawItem& item, const std::string& language,
                             GlTextCache& texts, UiFrame& frame) {
    const Text& text = *item.text;
    const float scale = item.pixelScale > 0.0f ? item.pixelScale : 1.0f;
    const TextMetrics& metrics = TextMetrics::Current();
    const bool wrap = text.horizontalOverflow == Text::HorizontalOverflow::Wrap;
    const float fontSize = text.FittedFontSize();
    // Lines are broken at the unscaled font size, so the width is brought to the same units: 300
    // pixels at scale 2 are laid out as 150.
    const auto& lines = LinesOf(text, language, fontSize, item.rect.Width() / scale, wrap, metrics);
    if (lines.empty()) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const float lineHeight = metrics.LineHeight(fontSize) * text.lineSpacing * scale;
    std::size_t shown = lines.size();
    if (text.verticalOverflow == Text::VerticalOverflow::Truncate && lineHeight > 0.0f) {
        // The 0.01 forgives rounding: a height of 59.9 with rows of 20 gives 2.995 and still
        // counts as 3 lines. One line is kept even when none fits.
        const auto fit =
            static_cast<std::size_t>(std::floor(item.rect.Height() / lineHeight + 0.01f));
        shown = std::max<std::size_t>(1, std::min(shown, fit));
    }
    const float blockHeight = lineHeight * static_cast<float>(shown);
    const float ax = AlignX(text.alignment);
    const float ay = AlignY(text.alignment);
    // Y grows upward and rows step down from here. For a 40 high block in a rect from 0 to 100,
    // upper, middle and lower alignment start at 100, 70 and 40.
    float top = item.rect.max.y - (item.rect.Height() - blockHeight) * ay;
    for (std::size_t i = 0; i < shown; ++i, top -= lineHeight) {
        // A blank line draws nothing, but the loop step still lowers `top`, so its row stays free.
        if (lines[i].text.empty()) continue;
        const GlTextCache::Line& line = texts.Get(lines[i].text, language, pixelSize, text.bold);
        if (!line.texture) continue;
        const glm::vec2 size(line.size);
        const float left = item.rect.min.x + (item.rect.Width() - size.x) * ax;
        // The line's box is centred in its row; fonts put their own leading in the texture.
        const float bottom = top - (lineHeight + size.y) * 0.5f;
        QuadShapeSpec spec;
        // Puts the edges on whole pixels: an even size is centred on a whole number, an odd one on
        // a half. A 15 wide line centred at 40.5 spans 33 to 48.
        spec.center = {std::round(left + size.x * 0.5f) + (line.size.x % 2 ? 0.5f : 0.0f),
                       std::round(bottom + size.y * 0.5f) + (line.size.y % 2 ? 0.5f : 0.0f), 0.0f};
        spec.halfSize = size * 0.5f;
        spec.color = item.color;
        spec.kind = QuadShape::Textured;
        spec.uvMin = line.uvMin;
        spec.uvMax = line.uvMax;
        const int first = static_cast<int>(frame.vertices.size());
        QuadBuilder::Append(frame.vertices, spec);
        AddRange(item, frame, first, line.texture);
    }
}

}  // namespace sc
