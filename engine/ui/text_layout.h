#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sc {

class TextMetrics;

// Breaks text into lines: at newlines, and when wrapping, at spaces or between wide (CJK)
// characters; a word longer than the width is broken between letters.
class TextLayout {
  public:
    struct Line {
        std::string text;
        float width = 0.0f;
    };

    // maxWidth <= 0 or wrap false: only newlines break.
    static std::vector<Line> Break(std::string_view utf8, float fontSize, bool bold, float maxWidth,
                                   bool wrap, const TextMetrics& metrics);
};

}  // namespace sc
