#include "services/kit/rewarded_video_provider.h"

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
    if (mode_ == AdsMode::Interactive) interactiveStarted.Invoke();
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
    if (!showing_ || mode_ == AdsMode::Interactive) return;
    elapsed_ += realDelta;
    if (elapsed_ >= videoLength_) Finish(mode_ != AdsMode::Skip);
}

void RewardedVideoProvider::Finish(bool watched) {
    showing_ = false;
    Log::Info("Rewarded video closed: {}", watched ? "completed" : "skipped");
    if (watched)
        completed.Invoke(kNetwork, kPlacement);
    else
        skipped.Invoke(kNetwork, kPlacement);
}

}  // namespace sc
