/*
 * Turns a span of seconds into equal engine ticks, so 0.5 s becomes 30.
 */
#include "common/headless_frame.h"

#include <cmath>

#include "engine/core/engine.h"

namespace sc {

void HeadlessFrame::StepFor(Engine& engine, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kSeconds));
    for (int i = 0; i < frames; ++i) engine.Tick(kSeconds);
}

}  // namespace sc
