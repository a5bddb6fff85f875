/*
 * Covers the game while the kit runs an interactive rewarded video and tells the kit how the
 * viewing ended. The kit's start event calls Show, which raises m_bShown; while that flag is up,
 * Update reads the seconds left, redraws the countdown and bars, and gives the answer at zero.
 * CloseEarly gives the other answer. Both paths lower the flag through Hide before they call the
 * kit. The listener is held only between OnEnable and OnDisable.
 */
#include "ui/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/kit/services_kit.h"
#include "ui/ui_lasting_overlay.h"

namespace sc {

namespace {
constexpr double kBarSpeed = 5.0;
constexpr double kBarPhaseStep = 0.9;
constexpr float kBarMinScale = 0.25f;
constexpr double kPulseSpeed = 4.0;
constexpr float kPulseAmount = 0.08f;
}  // namespace

void AdOverlay::Awake() {
    m_bDuplicate = !UILastingOverlay::KeepFirstCopy(*this);
    // A duplicate leaves before m_kit is set and before the button is wired, so OnEnable has
    // nothing to subscribe to.
    if (m_bDuplicate) return;
    m_kit = &ServicesKit::Get();
    if (Button* close = m_buttonClose.Get()) close->onClick.Subscribe([this] { CloseEarly(); });
}

void AdOverlay::OnEnable() {
    if (m_bDuplicate || m_bSubscribed || !m_kit) return;
    m_iStartedToken = m_kit->ads.interactiveStarted.Subscribe([this] { Show(); });
    m_bSubscribed = true;
}

void AdOverlay::OnDisable() {
    // Without a listener the kit lets a running video end on its own.
    if (m_bSubscribed) m_kit->ads.interactiveStarted.Unsubscribe(m_iStartedToken);
    m_bSubscribed = false;
    m_bShown = false;
}

void AdOverlay::Update() {
    GameObject* screen = m_screen.Get();
    // OnDisable lowers only the flag, so a screen left on is switched off here by the first Update
    // that finds the two apart.
    if (screen && screen->ActiveSelf() != m_bShown) screen->SetActive(m_bShown);
    if (!m_bShown) return;
    RewardedVideoProvider& ads = m_kit->ads;
    // The video can stop without this overlay's doing; then the screen just goes away and no
    // answer is sent.
    if (!ads.IsShowing()) {
        Hide();
        return;
    }
    const float left = ads.SecondsLeft();
    Refresh(left);
    Animate(Time::UnscaledSeconds());
    if (left <= 0.0f) {
        // Hidden first: the answer may start the next video at once, which shows us again.
        Hide();
        ads.WatchedToTheEnd();
    }
}

void AdOverlay::CloseEarly() {
    if (!m_bShown) return;
    // Hide comes first for the same reason as at the countdown's end. It also lowers m_bShown, so
    // a second tap stops at the check above.
    Hide();
    m_kit->ads.CloseEarly();
}

void AdOverlay::Show() {
    m_bShown = true;
    if (GameObject* screen = m_screen.Get()) screen->SetActive(true);
    Refresh(m_kit->ads.SecondsLeft());
    Animate(Time::UnscaledSeconds());
}

void AdOverlay::Hide() {
    m_bShown = false;
    if (GameObject* screen = m_screen.Get()) screen->SetActive(false);
}

void AdOverlay::Refresh(float secondsLeft) {
    // A last frame can overshoot zero, and the clamp keeps a negative number off the screen.
    // Rounding up then shows 4.2 seconds as 5, and 0 only when no time is left.
    const float left = std::max(secondsLeft, 0.0f);
    if (Text* text = m_textCountdown.Get())
        text->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (Image* ring = m_countdownRing.Get())
        ring->fillAmount = left / RewardedVideoProvider::kVideoSeconds;
}

void AdOverlay::Animate(double seconds) {
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        GameObject* bar = m_bars[i].Get();
        if (!bar) continue;
        // The absolute value folds the sine into 0..1, so a wave of 0 gives height 0.25, 0.5 gives
        // 0.625 and 1 gives full height. The index shifts the phase, so neighbouring bars move out
        // of step.
        const double wave = std::sin(seconds * kBarSpeed + static_cast<double>(i) * kBarPhaseStep);
        const float height =
            kBarMinScale + (1.0f - kBarMinScale) * static_cast<float>(std::abs(wave));
        bar->GetTransform().SetLocalScale({1.0f, height, 1.0f});
    }
    if (GameObject* pulse = m_pulse.Get()) {
        // The scale swings between 0.92 and 1.08 around the built size.
        const float s = 1.0f + kPulseAmount * static_cast<float>(std::sin(seconds * kPulseSpeed));
        pulse->GetTransform().SetLocalScale({s, s, 1.0f});
    }
}

}  // namespace sc
