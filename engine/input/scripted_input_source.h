#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace sc {

// Input recorded as a script of time-stamped events. Times are real (unscaled) seconds of the
// run, so a script plays the same whatever the game does to its time scale; an event is
// delivered in the first frame whose unscaled time has reached it.
//
// Text format, one event a line, blank lines and text after '#' ignored:
//   <seconds> press [x y]        primary pointer down (at x, y in pixels if given)
//   <seconds> release [x y]      primary pointer up
//   <seconds> move x y           pointer moves
//   <seconds> keydown <key>      e.g. "keydown space" (names as KeyFromName)
//   <seconds> keyup <key>
//   <seconds> touchdown <finger> x y
//   <seconds> touchmove <finger> x y
//   <seconds> touchup <finger> [x y]
// Pixels have their origin at the bottom-left of the screen. Events are ordered by time;
// lines with the same time keep their order.
class ScriptedInputSource : public InputSource {
  public:
    struct TimedEvent {
        double time = 0.0;
        InputEvent event;
    };

    explicit ScriptedInputSource(std::vector<TimedEvent> events);

    // Bad lines are logged with `origin` and their line number and skipped.
    static ScriptedInputSource Parse(std::string_view text, std::string_view origin = "script");
    // An empty script (and a logged line) when the file cannot be read.
    static ScriptedInputSource FromFile(const std::string& path);
    // Why the file cannot be used as a script (missing, a directory, a device, too large);
    // empty when it can be read.
    static std::string ReadProblem(const std::string& path);

    static constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
    // Fingers are numbered from 0; a script naming a larger one is wrong, not a new finger.
    static constexpr int kMaxFinger = 9;

    void Poll(double unscaledTime, std::vector<InputEvent>& out) override;
    bool Finished() const override { return next_ >= events_.size(); }

    const std::vector<TimedEvent>& Events() const { return events_; }
    // Time of the last event, 0 for an empty script.
    double Duration() const;

  private:
    std::vector<TimedEvent> events_;
    std::size_t next_ = 0;
};

}  // namespace sc
