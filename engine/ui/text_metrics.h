#pragma once

#include <memory>
#include <string_view>

namespace sc {

// How wide text is. Headless runs use ApproxTextMetrics; the renderer installs metrics of
// its real fonts with SetCurrent so that layout and drawing agree.
class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Advance of one code point at a font size (canvas units).
    virtual float Advance(char32_t codePoint, float fontSize, bool bold) const = 0;
    virtual float LineHeight(float fontSize) const = 0;

    float Width(std::string_view utf8, float fontSize, bool bold) const;

    static const TextMetrics& Current();
    // nullptr restores the approximate metrics.
    static void SetCurrent(std::shared_ptr<const TextMetrics> metrics);
};

}  // namespace sc
