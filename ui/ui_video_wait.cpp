#include "ui/ui_video_wait.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "ui/ui_lasting_overlay.h"

namespace sc {

namespace {
constexpr double kRingTurnsPerSecond = 0.8;
}  // namespace

void UIVideoWait::Awake() {
    m_bDuplicate = !UILastingOverlay::KeepFirstCopy(*this);
    if (m_bDuplicate) return;
    m_kit = &ServicesKit::Get();
}

void UIVideoWait::Update() {
    if (m_bDuplicate) return;
    // The window's video screen, when it shows the video, takes the pointer itself.
    const bool onScreen = m_kit && m_kit->ads.IsWaitingForOverlay();
    const bool pending = Ostrel::ExternalFunctions::VideoPending() && !onScreen;
    if (pending != m_bShown) Show(pending);
    if (!m_bShown) return;
    SetLabel(m_kit && m_kit->ads.IsShowing() ? kPlayingKey : kLoadingKey);
    // Real time: the game is often paused while a video plays.
    if (Image* ring = m_ring.Get())
        ring->fillAmount =
            static_cast<float>(std::fmod(Time::UnscaledSeconds() * kRingTurnsPerSecond, 1.0));
}

void UIVideoWait::OnDisable() {
    Show(false);
}

void UIVideoWait::Show(bool bShow) {
    m_bShown = bShow;
    if (GameObject* screen = m_screen.Get()) screen->SetActive(bShow);
}

// Translated only when the key changes: the canvas's localizer words it again when the
// player picks another language.
void UIVideoWait::SetLabel(const char* key) {
    Text* label = m_label.Get();
    if (!label || label->localizationKey == key) return;
    label->localizationKey = key;
    label->text = Localization::Translate(key);
}

}  // namespace sc
