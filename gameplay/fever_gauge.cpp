#include "gameplay/fever_gauge.h"

#include "common/child_slots.h"
#include "common/level_scene_view.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "gameplay/player.h"

namespace sc {

namespace {
constexpr const char* kPlayerName = "Player";

void ShowChild(Transform& parent, int index, bool show) {
    if (index < parent.ChildCount()) parent.GetChild(index)->GetGameObject().SetActive(show);
}
}  // namespace

void FeverGauge::Awake() {
    FindPlayer();
    if (Transform* inner = ChildAt(&GetTransform(), FeverGaugeChildren::kInner))
        m_innerImage = inner->GetGameObject().GetComponent<Image>();
    if (!m_innerImage)
        Log::Error("FeverGauge {}: child {} carries no image; the bar stays empty", Name(),
                   FeverGaugeChildren::kInner);
}

void FeverGauge::FindPlayer() {
    if (GameObject* knight = GameObject::Find(kPlayerName))
        m_player = knight->GetComponent<Player>();
}

void FeverGauge::OnEnable() {
    SetStageCategory();
    StopRoutine("FeverGaugeRoutine");
    StartRoutine("FeverGaugeRoutine", FeverGaugeRoutine());
}

Routine FeverGauge::FeverGaugeRoutine() {
    while (!m_player) {
        FindPlayer();
        if (!m_player) co_await NextFrame();
    }
    Transform* caption = ChildAt(&GetTransform(), FeverGaugeChildren::kCaption);
    for (;;) {
        Player* player = m_player.Get();
        if (!player) co_return;
        if (m_innerImage) m_innerImage->fillAmount = player->FeverFuel();
        // "Fever!" says what the full bar does while it does it, not over an empty bar.
        if (caption && caption->GetGameObject().ActiveSelf() != player->IsFever())
            caption->GetGameObject().SetActive(player->IsFever());
        co_await NextFrame();
    }
}

// Without a level scene, a wired badge or a listed category the badge stays as it was. Each listed
// case sets both pictures, so none is left over from the previous stage.
void FeverGauge::SetStageCategory() {
    LevelSceneView* level = LevelSceneView::InLevelScene();
    if (!level || !m_stageCategory) return;
    Transform& badge = *m_stageCategory;
    switch (level->StageCategory()) {
        case STAGE_CATEGORY::NORMAL:
            badge.GetGameObject().SetActive(false);
            ShowChild(badge, StageBadgeChildren::kRare, false);
            ShowChild(badge, StageBadgeChildren::kEpic, false);
            break;
        case STAGE_CATEGORY::RARE:
            badge.GetGameObject().SetActive(true);
            ShowChild(badge, StageBadgeChildren::kRare, true);
            ShowChild(badge, StageBadgeChildren::kEpic, false);
            break;
        case STAGE_CATEGORY::EPIC:
            badge.GetGameObject().SetActive(true);
            ShowChild(badge, StageBadgeChildren::kRare, false);
            ShowChild(badge, StageBadgeChildren::kEpic, true);
            break;
        default:
            break;
    }
}

}  // namespace sc
