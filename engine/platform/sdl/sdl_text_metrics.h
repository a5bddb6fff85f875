#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/text_metrics.h"

namespace sc {

class SdlText;

// Layout metrics from the fonts the renderer draws with, for the current language, so that
// line breaks match the pixels. Advances are measured once at a reference size and scaled.
class SdlTextMetrics : public TextMetrics {
  public:
    explicit SdlTextMetrics(std::shared_ptr<SdlText> text) : text_(std::move(text)) {}

    float Advance(char32_t codePoint, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;

  private:
    static constexpr int kReferenceSize = 64;

    std::shared_ptr<SdlText> text_;
    mutable std::string language_;
    mutable std::unordered_map<std::uint64_t, float> advances_;  // (code point, bold) -> px
    mutable float lineSkip_ = 0.0f;
    void SyncLanguage() const;
};

}  // namespace sc
