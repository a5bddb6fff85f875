/*
 * Forwards each poll to the wrapped source and adds the steady-clock seconds it took to a counter
 * held by reference, which must outlive this object.
 */
#include "headless/timed_input_source.h"

#include <chrono>

namespace sc {

TimedInputSource::TimedInputSource(std::unique_ptr<InputSource> source, double& secondsSpent)
    : source_(std::move(source)), secondsSpent_(secondsSpent) {}

void TimedInputSource::Poll(double unscaledTime, std::vector<InputEvent>& out) {
    const auto start = std::chrono::steady_clock::now();
    source_->Poll(unscaledTime, out);
    secondsSpent_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace sc
