#pragma once

#include <chrono>

namespace sc {

// When the store's rating dialog may be asked for: at most once every three days of UTC time,
// at most three times per install, and never again once the player rated or refused. The
// dates live in the plain preference store ("RateRule_LastShown", "RateRule_Count",
// "RateRule_Done").
class RatingRule {
  public:
    static constexpr std::chrono::hours kMinimumGap{72};
    static constexpr int kMaximumRequests = 3;

    static bool MayRequestNow();
    static void RecordRequest();
    // The player rated or refused for good.
    static void RecordFinalAnswer();
};

}  // namespace sc
