#pragma once

#include <chrono>

#include <string>

namespace sc {

// Named real-time timers kept in the tamper-checked store under "TIMER_" + name, as the UTC
// start "yyyy/MM/dd HH:mm:ss", so they run on while the game is closed. A reading is the
// whole seconds since the start. A start after the current time (the clock was set back)
// reads negative; callers decide what that means.
class ElapseTimer {
  public:
    static constexpr const char* TIMER_KEY = "TIMER_";
    // The furthest a stored start may lie after now: a clock set a day ahead at most.
    static constexpr std::chrono::hours kMostAhead{24};

    static std::string GetTimerKeyString(const std::string& key);
    // False when the store did not take it.
    static bool Add(const std::string& key);
    // Moves the start `sec` seconds later (earlier when negative); starts the timer first when
    // it does not exist.
    static void AddSeconds(const std::string& key, int sec);
    // Starts the timer when it does not exist. A stored value that is not a date in the
    // timer form is logged and the timer restarts now: it reads 0 rather than a guess.
    // Saturates at the int range instead of wrapping for starts decades away.
    static int GetPassedSeconds(const std::string& key);
    static bool HasKey(const std::string& key);
    static void Remove(const std::string& key);
};

}  // namespace sc
