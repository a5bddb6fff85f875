/*
 * Answers from three stored preferences whether a rating request is allowed. MayRequestNow writes
 * nothing, so RecordRequest has to follow each dialog shown, or neither the gap nor the count
 * takes effect.
 */
#include "services/kit/rating_rule.h"

#include "engine/core/clock.h"
#include "engine/platform/prefs.h"

namespace sc {

namespace {
constexpr const char* kLastShownKey = "RateRule_LastShown";
constexpr const char* kCountKey = "RateRule_Count";
constexpr const char* kDoneKey = "RateRule_Done";
}  // namespace

bool RatingRule::MayRequestNow() {
    Prefs& prefs = Prefs::Plain();
    if (prefs.GetInt(kDoneKey, 0) != 0) return false;
    if (prefs.GetInt(kCountKey, 0) >= kMaximumRequests) return false;
    const std::string last = prefs.GetString(kLastShownKey, "");
    if (last.empty()) return true;
    const auto lastShown = Clock::Parse(last);
    // An unreadable date must not lock the dialog away for good.
    if (!lastShown) return true;
    // Exactly 72 hours is enough; a clock set back before the last request gives a negative gap
    // and refuses.
    return Clock::UtcNow() - *lastShown >= kMinimumGap;
}

void RatingRule::RecordRequest() {
    Prefs& prefs = Prefs::Plain();
    prefs.SetString(kLastShownKey, Clock::Format(Clock::UtcNow()));
    prefs.SetInt(kCountKey, prefs.GetInt(kCountKey, 0) + 1);
}

void RatingRule::RecordFinalAnswer() {
    Prefs::Plain().SetInt(kDoneKey, 1);
}

}  // namespace sc
