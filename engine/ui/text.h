#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"

namespace sc {

// A UTF-8 label. Layout (wrapping, measuring) goes through TextMetrics, so headless runs and
// the renderer's fonts agree on line breaks; drawing is the renderer's.
class Text : public Graphic {
  public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text() { raycastTarget = false; }
    explicit Text(std::string value) : text(std::move(value)) { raycastTarget = false; }

    std::string text;
    float fontSize = 40.0f;  // canvas units
    Anchor alignment = Anchor::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool bold = false;
    float lineSpacing = 1.0f;
    // Best fit: the text is drawn at the largest size from fontSize down to resizeTextMinSize at
    // which it fits its rectangle without a word broken between letters.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    // When set, a LocalizedText (or whoever changes the language) re-translates this key.
    std::string localizationKey;

    // The size the text takes unwrapped, or wrapped to the width of its rectangle.
    glm::vec2 PreferredSize() const;
    int LineCount() const;
    // The size the text is laid out and drawn at: fontSize, or the best fit.
    float FittedFontSize() const;
    // Whether the text at `size` fits its rectangle: every line within the width, every line
    // within the height, and (when wrapping) no word wider than a line.
    bool FitsAt(float size) const;

  private:
    struct FitCache {
        std::string text;
        std::string language;
        const void* metrics = nullptr;
        float fontSize = 0.0f;
        float minSize = 0.0f;
        glm::vec2 box{0.0f};
        float fitted = 0.0f;
    };
    mutable FitCache fit_;
};

}  // namespace sc
