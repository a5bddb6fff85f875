#include "occupy/elapse_timer.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace sc {

namespace {

// A stored start that does not parse cannot be trusted either way, so the timer starts over.
Clock::TimePoint StartOrRestart(const std::string& key) {
    const std::string storeKey = ElapseTimer::GetTimerKeyString(key);
    std::string text = Prefs::Secure().GetString(storeKey);
    if (text.empty()) {
        ElapseTimer::Add(key);
        text = Prefs::Secure().GetString(storeKey);
    }
    const Clock::TimePoint now = Clock::UtcNow();
    const std::optional<Clock::TimePoint> start = Clock::Parse(text);
    // A start a little after now is a clock that was set ahead and back: the timer waits for
    // it, so going forward and back pays nothing twice. One further ahead than any clock is
    // set (a damaged or tampered date, 2200/12/31) would stop the timer, and a castle's tax
    // with it, for years: it is brought back to the most a clock set ahead could have left.
    const auto latest =
        std::chrono::time_point_cast<std::chrono::seconds>(now + ElapseTimer::kMostAhead);
    if (start && *start <= latest) return *start;
    if (start) {
        Log::Warn(
            "Timer \"{}\": the stored start {} is further ahead of now ({}) than a clock set "
            "ahead leaves; it is brought back to {}",
            storeKey, text, Clock::Format(now), Clock::Format(latest));
        Prefs::Secure().SetString(storeKey, Clock::Format(latest));
        return latest;
    }
    Log::Warn(
        "Timer \"{}\": the stored start is not a date of the form yyyy/MM/dd HH:mm:ss; "
        "the timer restarts now",
        storeKey);
    Prefs::Secure().SetString(storeKey, Clock::Format(now));
    return std::chrono::time_point_cast<std::chrono::seconds>(now);
}

}  // namespace

std::string ElapseTimer::GetTimerKeyString(const std::string& key) {
    return std::string(TIMER_KEY) + key;
}

bool ElapseTimer::Add(const std::string& key) {
    return Prefs::Secure().SetString(GetTimerKeyString(key), Clock::Format(Clock::UtcNow()));
}

void ElapseTimer::AddSeconds(const std::string& key, int sec) {
    if (!HasKey(key)) Add(key);
    const Clock::TimePoint start = StartOrRestart(key);
    // A later start shrinks the reading: with 100 s passed and sec = 30, the timer then reads 70.
    Prefs::Secure().SetString(GetTimerKeyString(key),
                              Clock::Format(start + std::chrono::seconds(sec)));
}

int ElapseTimer::GetPassedSeconds(const std::string& key) {
    const Clock::TimePoint start = StartOrRestart(key);
    const double seconds = std::chrono::duration<double>(Clock::UtcNow() - start).count();
    // Truncation goes toward zero, so 59.9 reads 59 and -0.5 reads 0. The limits are compared as
    // doubles because casting an out-of-range double to int is undefined.
    const double truncated = std::trunc(seconds);
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

// A stored start that does not parse still counts as present.
bool ElapseTimer::HasKey(const std::string& key) {
    return !Prefs::Secure().GetString(GetTimerKeyString(key)).empty();
}

void ElapseTimer::Remove(const std::string& key) {
    Prefs::Secure().DeleteKey(GetTimerKeyString(key));
}

}  // namespace sc
