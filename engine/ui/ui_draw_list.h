#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_traversal.h"

namespace sc {

class Canvas;
class Image;
class Text;

// What the renderer draws for the UI, in drawing order: each item names its Image or Text,
// where it is in screen pixels (origin bottom-left) and its final colour, so the renderer only
// turns items into GL calls. Fully transparent graphics are left out.
struct UiDrawItem {
    const Image* image = nullptr;  // exactly one of image and text is set
    const Text* text = nullptr;
    UiRect rect;                         // bounds in pixels
    std::array<glm::vec2, 4> corners{};  // bottom-left, top-left, top-right, bottom-right
    glm::vec4 color{1.0f};               // graphic colour x tint, alpha x canvas groups
    float fillAmount = 1.0f;             // images: clamped to 0..1
    float pixelScale = 1.0f;             // pixels per canvas unit (font sizes, corner radii)
    bool clipped = false;
    UiRect clip;
    int sortingOrder = 0;
};

class UiDrawList {
  public:
    // Lays the canvases out for the current screen and collects the items.
    void Build();
    const std::vector<UiDrawItem>& Items() const { return items_; }

  private:
    std::vector<UiDrawItem> items_;
    std::vector<UiTraversal::Node> nodes_;  // kept between frames, as are the lists below
    std::vector<Canvas*> layers_;
};

}  // namespace sc
