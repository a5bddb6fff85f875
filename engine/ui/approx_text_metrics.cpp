/*
 * Estimates text widths from the kind of character alone: a bold Latin letter at size 20 advances
 * 0.55 * 20 * 1.05 = 11.55.
 */
#include "engine/ui/approx_text_metrics.h"

#include "engine/ui/utf8.h"

namespace sc {

float ApproxTextMetrics::Advance(char32_t c, float fontSize, bool bold) const {
    if (c == U'\n' || c == U'\r') return 0.0f;
    float em = 0.55f;
    if (c == U' ' || c == U'\t')
        em = 0.3f;
    else if (Utf8::IsWide(c))
        em = 1.0f;
    return em * fontSize * (bold ? 1.05f : 1.0f);
}

}  // namespace sc
