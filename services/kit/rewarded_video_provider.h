#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "services/kit/ads_mode.h"

namespace sc {

// The rewarded-video part of the services kit. Loading takes a moment, showing a video
// takes its length in real time; both are stepped by the kit once per frame with the real
// delta so that a paused game (time scale 0) still sees the video end.
class RewardedVideoProvider {
  public:
    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kSkipAfterSeconds = 1.5f;

    void SetMode(AdsMode mode) { mode_ = mode; }
    AdsMode Mode() const { return mode_; }

    bool IsReady() const { return ready_; }
    void Load();
    // Starts the video when one is ready; returns false otherwise.
    bool Show();
    bool IsShowing() const { return showing_; }
    float SecondsLeft() const { return showing_ ? videoLength_ - elapsed_ : 0.0f; }

    // The window's overlay reports the player's choice in interactive mode. The countdown
    // (SecondsLeft) runs on real time there too, but only the overlay ends the video.
    void CloseEarly();
    void WatchedToTheEnd();
    // Whether the current video waits for an overlay: interactive mode with one listening.
    bool IsWaitingForOverlay() const { return showing_ && waitsForOverlay_; }

    void Step(float realDelta);

    // Ad network and placement, as a real kit reports them.
    Event<const std::string&, const std::string&> completed;
    Event<const std::string&, const std::string&> skipped;
    // Raised when an interactive video starts, so that the window can show its overlay.
    // Without a subscriber (headless runs) an interactive video plays to its end on its own.
    Event<> interactiveStarted;

  private:
    void Finish(bool watched);

    AdsMode mode_ = AdsMode::Complete;
    bool ready_ = false;
    bool loading_ = false;
    bool showing_ = false;
    bool waitsForOverlay_ = false;
    float loadElapsed_ = 0.0f;
    float elapsed_ = 0.0f;
    float videoLength_ = kVideoSeconds;
};

}  // namespace sc
