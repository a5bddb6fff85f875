#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/text_layout.h"

namespace sc {

class GlTextCache;
class Text;
class TextMetrics;
struct UiDrawItem;

// Turns the UI draw list into shape vertices: images as rects, rounded rects or circles with
// their fills, text as one textured quad a line (laid out as the UI toolkit lays it out).
class UiFrameBuilder {
  public:
    // `texts` may be null: text is then left out (headless measuring of the rest).
    void Build(const std::vector<UiDrawItem>& items, const std::string& language,
               GlTextCache* texts, UiFrame& frame);

  private:
    void AddImage(const UiDrawItem& item, UiFrame& frame);
    void AddText(const UiDrawItem& item, const std::string& language, GlTextCache& texts,
                 UiFrame& frame);
    void AddRange(const UiDrawItem& item, UiFrame& frame, int first, unsigned texture);

    // A text's lines, kept while what they are made from stays the same: laying text out
    // anew every frame was most of what a frame allocated.
    struct Layout {
        std::string text;
        std::string language;
        const TextMetrics* metrics = nullptr;
        float fontSize = 0.0f;
        float maxWidth = 0.0f;
        bool bold = false;
        bool wrap = false;
        std::vector<TextLayout::Line> lines;
    };
    const std::vector<TextLayout::Line>& LinesOf(const Text& text, const std::string& language,
                                                 float fontSize, float maxWidth, bool wrap,
                                                 const TextMetrics& metrics);
    std::unordered_map<const Text*, Layout> layouts_;
};

}  // namespace sc
