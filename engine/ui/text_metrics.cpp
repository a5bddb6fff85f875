/*
 * Keeps one shared metrics object for the whole process and sums advances for Width. SetCurrent
 * replaces a null pointer with fresh approximate metrics, so Current has an object to dereference.
 */
#include "engine/ui/text_metrics.h"

#include "engine/ui/approx_text_metrics.h"
#include "engine/ui/utf8.h"

namespace sc {

namespace {

std::shared_ptr<const TextMetrics>& Installed() {
    static std::shared_ptr<const TextMetrics> metrics = std::make_shared<ApproxTextMetrics>();
    return metrics;
}

}  // namespace

float TextMetrics::Width(std::string_view utf8, float fontSize, bool bold) const {
    float width = 0.0f;
    for (char32_t c : Utf8::Decode(utf8)) width += Advance(c, fontSize, bold);
    return width;
}

// The reference stays valid only while the object is installed or owned elsewhere.
const TextMetrics& TextMetrics::Current() {
    return *Installed();
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics) {
    Installed() = metrics ? std::move(metrics) : std::make_shared<ApproxTextMetrics>();
}

}  // namespace sc
