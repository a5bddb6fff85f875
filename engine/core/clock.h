#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace sc {

// UTC wall-clock dates for the real-time timers. Tests and tools set a fixed time.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    static void SetFixed(TimePoint t);
    static void Advance(std::chrono::seconds by);
    static void UseSystem();

    // "yyyy/MM/dd HH:mm:ss", the form the timers store.
    static std::string Format(TimePoint t);
    // None for text of another form or a date outside the years 1900 to 2200.
    static std::optional<TimePoint> Parse(const std::string& text);
};

}  // namespace sc
