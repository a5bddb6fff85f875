/*
 * Shows or hides the cause group on each enable, then fills its picture and word from lookups
 * keyed by the cause. A missing run or knight counts as Unknown, which hides the group.
 */
#include "ui/ui_death_cause.h"

#include "common/death_cause.h"
#include "common/run_controller.h"
#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/player.h"

namespace sc {

void UIDeathCause::OnEnable() {
    Refresh();
}

void UIDeathCause::Refresh() {
    RunController* run = RunController::Find();
    const Player* knight = run ? run->GetPlayer() : nullptr;
    const DeathCause cause = knight ? knight->GetDeathCause() : DeathCause::Unknown;
    GameObject* group = m_group.Get();
    if (group) group->SetActive(cause != DeathCause::Unknown);
    // The picture and word keep their last values here, as their group has just been hidden.
    if (cause == DeathCause::Unknown) return;
    if (Image* picture = m_picture.Get()) picture->sprite = DeathCauseSprite(cause);
    if (Text* word = m_word.Get()) {
        // Keyed, so that a change of language re-translates it.
        word->localizationKey = DeathCauseKey(cause);
        word->text = Localization::Translate(word->localizationKey);
    }
}

}  // namespace sc
