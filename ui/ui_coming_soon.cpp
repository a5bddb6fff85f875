/*
 * Shows a short notice, holds it, fades it out and hides it, all in one routine that Show restarts
 * from the beginning.
 */
#include "ui/ui_coming_soon.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace sc {

void UIComingSoon::Show() {
    if (!m_text) {
        Log::Error("UIComingSoon on '{}' has no text to show", Name());
        return;
    }
    // An older routine left running would fade and hide the text under the new notice.
    StopRoutine("ShowRoutine");
    StartRoutine("ShowRoutine", ShowRoutine());
}

bool UIComingSoon::IsShowing() const {
    return m_text && m_text->GetGameObject().ActiveSelf() && m_text->color.w > 0.0f;
}

// Real time, so the notice behaves the same whatever the game's time scale.
Routine UIComingSoon::ShowRoutine() {
    m_text->GetGameObject().SetActive(true);
    m_text->color.w = 1.0f;
    co_await WaitForSecondsRealtime(kHoldSeconds);
    float elapsed = 0.0f;
    while (elapsed < kFadeSeconds) {
        co_await NextFrame();
        elapsed += Time::UnscaledDelta();
        // The alpha falls in a straight line: 0.1 of the 0.4 seconds gives 0.75. The cap at 1
        // keeps a long last frame from making it negative.
        if (m_text) m_text->color.w = 1.0f - std::min(elapsed / kFadeSeconds, 1.0f);
    }
    if (m_text) m_text->GetGameObject().SetActive(false);
}

}  // namespace sc
