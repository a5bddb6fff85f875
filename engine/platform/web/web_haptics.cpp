/*
 * Drives the browser's navigator.vibrate where it exists and does nothing elsewhere.
 */
#include "engine/platform/web/web_haptics.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>

namespace sc {

void WebHaptics::Vibrate(int milliseconds, float amplitude) {
    const float strength = std::clamp(amplitude, 0.0f, 1.0f);
    // Strength 0 halves the time and 1 keeps it: 40 ms at 0.5 gives 30 ms.
    const int length = static_cast<int>(std::lround(milliseconds * (0.5f + 0.5f * strength)));
    // Sending 0 would stop a running buzz, as Cancel does.
    if (length <= 0) return;
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        length);
}

bool WebHaptics::HasVibrator() const {
    return EM_ASM_INT({ return navigator.vibrate ? 1 : 0; }) != 0;
}

void WebHaptics::Cancel() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(0);
    });
}

}  // namespace sc
