/*
 * Reads a text script into time-stamped input events and plays them back against the run's
 * unscaled clock. Parse splits each line into words, checks the time itself and leaves the rest to
 * ParseAction, which returns either an event or an error text for the log. The constructor sorts
 * the events by time, and Poll and Duration depend on that order. Playback keeps one
 * forward-moving index, so a source plays its script once.
 */
#include "engine/input/scripted_input_source.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/file_reader.h"

namespace sc {

namespace {

// Several frames of 1/60 s add up to slightly less than the written time; do not lose a frame
// to that.
constexpr double kTimeSlack = 1e-6;

// Splits on any run of whitespace; a blank line gives an empty list, which Parse skips without a
// warning.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// std::stod throws for text that is no number and for values out of range; both become nullopt
// here.
std::optional<double> ParseNumber(const std::string& word) {
    try {
        std::size_t used = 0;
        const double v = std::stod(word, &used);
        // stod stops at the first character it cannot use, so "1.5x" gives used = 3 against a size
        // of 4 and is rejected. It also accepts "inf" and "nan", which isfinite turns away.
        if (used != word.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Needs two words from index `at` on and ignores later ones, so callers check the exact word count
// themselves.
std::optional<glm::vec2> ParsePoint(const std::vector<std::string>& w, std::size_t at) {
    if (w.size() < at + 2) return std::nullopt;
    auto x = ParseNumber(w[at]);
    auto y = ParseNumber(w[at + 1]);
    if (!x || !y) return std::nullopt;
    return glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
}

std::optional<int> ParseFinger(const std::string& word) {
    auto v = ParseNumber(word);
    // The range is checked before the cast to int. "2.0" passes as finger 2, while "1.5", "-1" and
    // "10" are refused.
    if (!v || *v < 0 || *v > ScriptedInputSource::kMaxFinger || *v != std::floor(*v))
        return std::nullopt;
    return static_cast<int>(*v);
}

// The event of one line without its time, or an explanation of what is wrong.
std::optional<InputEvent> ParseAction(const std::vector<std::string>& w, std::string& error) {
    // Parse has already made sure there are at least two words; w[0] is the time.
    const std::string& action = w[1];
    const std::size_t n = w.size();
    if (action == "press" || action == "release") {
        const bool press = action == "press";
        if (n == 2) return press ? InputEvent::PointerDown(0) : InputEvent::PointerUp(0);
        // The n == 4 test refuses trailing words: "0.5 press 10 20 30" has n = 6 and ends in the
        // error below.
        if (auto p = ParsePoint(w, 2); p && n == 4)
            return press ? InputEvent::PointerDown(0, *p) : InputEvent::PointerUp(0, *p);
        error = "expected '" + action + "' or '" + action + " x y'";
        return std::nullopt;
    }
    if (action == "move") {
        if (auto p = ParsePoint(w, 2); p && n == 4) return InputEvent::PointerMove(*p);
        error = "expected 'move x y'";
        return std::nullopt;
    }
    if (action == "keydown" || action == "keyup") {
        // A missing or extra word also ends as Key::Unknown, so "1 keydown left shift" is refused
        // with 'left' in the message rather than read as the left arrow.
        const Key key = n == 3 ? KeyFromName(w[2]) : Key::Unknown;
        if (key == Key::Unknown) {
            error = "unknown key '" + (n >= 3 ? w[2] : std::string()) + "'";
            return std::nullopt;
        }
        return action == "keydown" ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
    }
    if (action == "touchdown" || action == "touchmove" || action == "touchup") {
        auto finger = n >= 3 ? ParseFinger(w[2]) : std::nullopt;
        auto p = ParsePoint(w, 3);
        if (finger && p && n == 5) {
            if (action == "touchdown") return InputEvent::TouchBegin(*finger, *p);
            if (action == "touchmove") return InputEvent::TouchMove(*finger, *p);
            return InputEvent::TouchEnd(*finger, *p);
        }
        if (finger && n == 3 && action == "touchup") {
            InputEvent e = InputEvent::TouchEnd(*finger, {});
            // The point passed above is a mere placeholder; clearing the flag marks the lift as
            // having no position of its own.
            e.hasPosition = false;
            return e;
        }
        error = "expected '" + action + " finger x y' with a finger from 0 to " +
                std::to_string(ScriptedInputSource::kMaxFinger);
        return std::nullopt;
    }
    error = "unknown action '" + action + "'";
    return std::nullopt;
}

}  // namespace

ScriptedInputSource::ScriptedInputSource(std::vector<TimedEvent> events)
    : events_(std::move(events)) {
    // Poll stops at the first event that is still ahead, so an unsorted list would hold back
    // events that are already due.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
}

ScriptedInputSource ScriptedInputSource::Parse(std::string_view text, std::string_view origin) {
    std::vector<TimedEvent> events;
    std::istringstream in{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Cut before splitting, so a line holding only a comment has no words and is skipped, yet
        // still counts towards the line number.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        const auto words = SplitWords(line);
        if (words.empty()) continue;
        std::string error;
        const auto time = ParseNumber(words[0]);
        // The time is judged first, so a line with several mistakes reports just one of them.
        if (!time || *time < 0.0) {
            error = "'" + words[0] + "' is not a time in seconds";
        } else if (words.size() < 2) {
            error = "missing action";
        } else if (auto event = ParseAction(words, error)) {
            events.push_back({*time, *event});
            continue;
        }
        Log::Warn("Input script {} line {}: {}; line skipped", origin, lineNumber, error);
    }
    return ScriptedInputSource(std::move(events));
}

ScriptedInputSource ScriptedInputSource::FromFile(const std::string& path) {
    FileReader::Result read = FileReader::ReadRegularFile(path, kMaxScriptBytes);
    if (!read.bytes) {
        Log::Error("Input script {} cannot be read ({}); no scripted input", path, read.error);
        // With no events, Finished is true from the start and Duration is 0.
        return ScriptedInputSource({});
    }
    return Parse(*read.bytes, path);
}

std::string ScriptedInputSource::ReadProblem(const std::string& path) {
    return FileReader::ReadRegularFile(path, kMaxScriptBytes).error;
}

void ScriptedInputSource::Poll(double unscaledTime, std::vector<InputEvent>& out) {
    // An event at 1.0 is delivered at time 0.9999995, since the slack lifts that to 1.0000005. A
    // long frame delivers all events it passed, in order, and next_ keeps them from being sent
    // again.
    while (next_ < events_.size() && events_[next_].time <= unscaledTime + kTimeSlack)
        out.push_back(events_[next_++].event);
}

double ScriptedInputSource::Duration() const {
    return events_.empty() ? 0.0 : events_.back().time;
}

}  // namespace sc
