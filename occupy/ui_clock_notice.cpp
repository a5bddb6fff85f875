#include "occupy/ui_clock_notice.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_manager.h"

namespace sc {

void UIClockNotice::OnEnable() {
    StopRoutine("Look");
    StartRoutine("Look", Look());
}

int UIClockNotice::SecondsUntilTaxRuns() {
    OccupyManager* occupy = OccupyManager::getInstance();
    if (!occupy) return 0;
    int wait = 0;
    for (int slot = 0; slot < OccupyManager::kCastleSlots; ++slot) {
        const std::string timer = CastleTax::TimerName(slot);
        // Reading a timer that does not exist would start it.
        if (occupy->CastleLevel(slot) <= 0 || !ElapseTimer::HasKey(timer)) continue;
        wait = std::max(wait, -ElapseTimer::GetPassedSeconds(timer));
    }
    return wait;
}

std::string UIClockNotice::WaitText(int seconds) {
    if (seconds < 60) return Localization::Translate("UIUnderAMinute");
    const int minutes = (seconds + 59) / 60;
    if (minutes < 60) return Localization::Fill("UIMinutes", {std::to_string(minutes)});
    const int m = minutes % 60;
    return Localization::Fill(
        "UIHoursMinutes", {std::to_string(minutes / 60), (m < 10 ? "0" : "") + std::to_string(m)});
}

Routine UIClockNotice::Look() {
    bool bTold = false;
    while (true) {
        OccupyManager* occupy = OccupyManager::getInstance();
        if (occupy && occupy->IsValueSet()) {
            const int seconds = SecondsUntilTaxRuns();
            if (seconds > 0 && !bTold)
                Log::Warn(
                    "Occupy: the clock is behind the castles' tax timers by {} s; they earn "
                    "nothing until then",
                    seconds);
            bTold = seconds > 0;
            Show(seconds);
        }
        co_await WaitForSecondsRealtime(kLookSeconds);
    }
}

void UIClockNotice::Show(int seconds) {
    if (m_plate) m_plate->SetActive(seconds > 0);
    if (seconds <= 0 || !m_text) return;
    m_text->text = Localization::Fill("UIClockAhead", {WaitText(seconds)});
}

}  // namespace sc
