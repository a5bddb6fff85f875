#pragma once

#include "engine/ui/text_metrics.h"

namespace sc {

// Font-free metrics: 0.55 em per Latin or Cyrillic letter, 0.3 em for a space, 1 em for wide
// (CJK) characters, 1.2 em per line; bold is 5 % wider.
class ApproxTextMetrics : public TextMetrics {
  public:
    float Advance(char32_t codePoint, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * 1.2f; }
};

}  // namespace sc
