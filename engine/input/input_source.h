#pragma once

#include <vector>

#include "engine/input/input_event.h"

namespace sc {

// Something that produces input: a recorded script, a bot, a test. The input system polls
// every source once per frame; game code only ever sees the resulting state.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends the events that happened up to `unscaledTime` (real seconds of the run).
    virtual void Poll(double unscaledTime, std::vector<InputEvent>& out) = 0;
    // A finished source may be dropped by the system.
    virtual bool Finished() const { return false; }
};

}  // namespace sc
