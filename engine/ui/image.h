#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace sc {

// A coloured UI picture: a sprite of the renderer's sprite library by name, or, without one,
// a drawn shape. The fill shows a part of it (bars, gauges, countdown rings).
class Image : public Graphic {
  public:
    enum class Shape { Rect, RoundedRect, Circle };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: Bottom/Right/Top/Left.
    enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 2, RadialLeft = 3 };

    std::string sprite;  // empty: draw `shape` in colour
    Shape shape = Shape::Rect;
    float cornerRadius = 24.0f;  // canvas units, for RoundedRect
    FillMethod fillMethod = FillMethod::None;
    // 0..1; values outside are drawn clamped (callers compute it from game values that may
    // overshoot), NaN draws as empty.
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float ClampedFill() const;
};

}  // namespace sc
