/*
 * Measures each glyph once at the reference size for the current language, caches it and scales it
 * to the size asked for.
 */
#include "engine/platform/sdl/sdl_text_metrics.h"

#include "engine/platform/localization.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/ui/approx_text_metrics.h"

namespace sc {

void SdlTextMetrics::SyncLanguage() const {
    const std::string& current = Localization::CurrentLanguage();
    // A line skip of 0 counts as not loaded, so it is asked for again on the next call.
    if (current == language_ && lineSkip_ > 0.0f) return;
    language_ = current;
    advances_.clear();
    lineSkip_ = static_cast<float>(text_->LineSkip(language_, kReferenceSize));
}

float SdlTextMetrics::Advance(char32_t codePoint, float fontSize, bool bold) const {
    SyncLanguage();
    // The lowest bit holds the weight: code point 65 gives 130 for regular and 131 for bold.
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 1) | (bold ? 1u : 0u);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        float advance =
            static_cast<float>(text_->Advance(codePoint, language_, kReferenceSize, bold));
        // A glyph the font lacks still takes room, as the approximation would give it.
        if (advance <= 0.0f) advance = ApproxTextMetrics().Advance(codePoint, kReferenceSize, bold);
        it = advances_.emplace(key, advance).first;
    }
    // An advance of 32 at reference size 64 becomes 8 at size 16.
    return it->second * fontSize / kReferenceSize;
}

float SdlTextMetrics::LineHeight(float fontSize) const {
    SyncLanguage();
    return lineSkip_ * fontSize / kReferenceSize;
}

}  // namespace sc
