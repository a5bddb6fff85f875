#pragma once

#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace sc {

class GlTextCache;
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
};

}  // namespace sc
