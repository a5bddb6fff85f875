#pragma once

#include <vector>

#include "engine/ui/ui_rect.h"

namespace sc {

class Canvas;
class Graphic;

// The visible graphics of every canvas in drawing order: canvas layers by sorting order
// (ties: creation order), and within a layer parents before children, children in sibling
// order. Later entries draw on top and take pointer hits first.
class UiTraversal {
  public:
    struct Node {
        Graphic* graphic = nullptr;
        const Canvas* layer = nullptr;  // the canvas whose layer the graphic is drawn in
        float alpha = 1.0f;             // canvas-group alpha in effect
        bool clipped = false;
        UiRect clip;  // screen pixels, when clipped
    };

    static std::vector<Node> Collect();
    // The same into lists the caller keeps from frame to frame, so drawing allocates nothing.
    static void Collect(std::vector<Node>& out, std::vector<Canvas*>& layers);
};

}  // namespace sc
