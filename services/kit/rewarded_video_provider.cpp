#include "services/kit/rewarded_video_provider.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sc {

namespace {
constexpr const char* kNetwork = "LocalRewardedNetwork";
constexpr const char* kPlacement = "rewardedVideo";
}  // namespace

void RewardedVideoProvider::Load() {
    if (ready_ || loading_ || mode_ == AdsMode::NeverReady || mode_ == AdsMode::Offline) return;
    loading_ = true;
    loadElapsed_ = 0.0f;
}

bool RewardedVideoProvider::Show() {
    if (!ready_ || showing_) return false;
    ready_ = false;
    showing_ = true;
    elapsed_ = 0.0f;
    videoLength_ = mode_ == AdsMode::Skip ? kSkipAfterSeconds : kVideoSeconds;
    Log::Info("Rewarded video started ({})", ToString(mode_));
    // Nobody to press the overlay's buttons: the video must still end, or the bridge would
    // ignore every later request.
    waitsForOverlay_ = mode_ == AdsMode::Interactive && !interactiveStarted.Empty();
    if (waitsForOverlay_) interactiveStarted.Invoke();
    return true;
}

void RewardedVideoProvider::CloseEarly() {
    if (showing_) Finish(false);
}

void RewardedVideoProvider::WatchedToTheEnd() {
    if (showing_) Finish(true);
}

void RewardedVideoProvider::Step(float realDelta) {
    if (loading_) {
        loadElapsed_ += realDelta;
        if (loadElapsed_ >= kLoadSeconds) {
            loading_ = false;
            ready_ = true;
        }
    }
    if (!showing_) return;
    // An overlay that went away mid-video (its scene unloaded) hands the video back to time.
    if (waitsForOverlay_ && interactiveStarted.Empty()) waitsForOverlay_ = false;
    elapsed_ = std::min(elapsed_ + realDelta, videoLength_);
    if (waitsForOverlay_) return;
    if (elapsed_ >= videoLength_) Finish(mode_ != AdsMode::Skip);
}

void RewardedVideoProvider::Finish(bool watched) {
    showing_ = false;
    waitsForOverlay_ = false;
    Log::Info("Rewarded video closed: {}", watched ? "completed" : "skipped");
    if (watched)
        completed.Invoke(kNetwork, kPlacement);
    else
        skipped.Invoke(kNetwork, kPlacement);
}

}  // namespace sc
