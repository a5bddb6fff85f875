/*
 * Works out how a previewed run ended and writes it on the result card. Read takes a snapshot from
 * the level scene, so it has to run while the knight and the tower still stand as they did at the
 * end; Show stores that outcome and Compose turns it into words. The outcome holds a localization
 * key rather than text, which lets Compose run again after a language change.
 */
#include "editor/map_tool_preview_result.h"

#include <algorithm>
#include <cmath>

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/localization.h"
#include "engine/ui/text.h"
#include "stage/castle.h"
#include "stage/castle_factory.h"

namespace sc {

namespace {

const char* ShotKey(ENEMY_CATEGORY kind) {
    switch (kind) {
        case ENEMY_CATEGORY::BULKY:
            return "MapToolCauseBarrel";
        case ENEMY_CATEGORY::CANNON:
            return "MapToolCauseCannonball";
        default:
            return "MapToolCauseArrow";
    }
}

// The trap floor at the knight's height, or next to it.
const Castle* TrapNear(int index) {
    Transform* castle = ChildAt(TolvekUtils::GetLevelSceneRoot(), LevelChildren::kCastle);
    if (!castle) return nullptr;
    // The knight's own floor is tried first, then the one above, then the one below, so a trap
    // beside him cannot win over the one he is on.
    for (int at : {index, index + 1, index - 1})
        for (Transform* child : castle->Children()) {
            const Castle* floor = child->GetGameObject().GetComponent<Castle>();
            if (!floor || child->GetGameObject().IsDestroyed() || floor->Index() != at) continue;
            if (floor->m_castleCategory == CASTLE_CATEGORY::SPEAR ||
                floor->m_castleCategory == CASTLE_CATEGORY::ROLLER)
                return floor;
        }
    return nullptr;
}

}  // namespace

void MapToolPreviewResult::Awake() {
    RegisterMessage("Retranslated", [this](const MessageArg&) {
        // A hidden card can wait, as Show composes the text afresh.
        if (IsShown()) Compose();
    });
}

MapToolPreviewResult::Outcome MapToolPreviewResult::Read(bool bCleared,
                                                         std::optional<ENEMY_CATEGORY> shotBy) {
    Outcome outcome;
    outcome.bCleared = bCleared;
    if (bCleared) return outcome;
    GameObject* knight = GameObject::Find("Player");
    // With no knight the cause stays empty and the floor stays 0, "not known".
    if (!knight) return outcome;
    const glm::vec3 at = knight->GetTransform().Position();
    // Floor index i stands from i floor heights up; the designer counts from index 2.
    const int index = static_cast<int>(std::floor(at.y / CastleFactory::kFloorHeight));
    // At 3.4 floor heights the index is 3 and the designer's floor is 2. Below index 2 the result
    // would drop under 1, so it is held at 1.
    outcome.iFloor = std::max(index - 1, 1);
    if (shotBy) {
        outcome.causeKey = ShotKey(*shotBy);
    } else if (const Castle* trap = TrapNear(index)) {
        outcome.causeKey = trap->m_castleCategory == CASTLE_CATEGORY::SPEAR ? "MapToolCauseSpear"
                                                                            : "MapToolCauseRoller";
        // The trap may be a floor above or below the knight, so its own number replaces his.
        outcome.iFloor = trap->Index() - 1;
    } else {
        outcome.causeKey = "MapToolCauseHit";
    }
    return outcome;
}

void MapToolPreviewResult::Show(const Outcome& outcome) {
    m_outcome = outcome;
    GetGameObject().SetActive(true);
    Compose();
}

void MapToolPreviewResult::Hide() {
    GetGameObject().SetActive(false);
}

bool MapToolPreviewResult::IsShown() const {
    return GetGameObject().ActiveSelf();
}

void MapToolPreviewResult::Compose() {
    if (Text* title = m_title.Get()) {
        title->localizationKey.clear();
        title->text = Localization::Translate(m_outcome.bCleared ? "MapToolPreviewCleared"
                                                                 : "MapToolPreviewDied");
    }
    Text* detail = m_detail.Get();
    if (!detail) return;
    if (m_outcome.bCleared)
        detail->text = Localization::Translate("MapToolPreviewClearedDetail");
    else
        detail->text = Localization::Fill(
            "MapToolPreviewDeath",
            {Localization::Translate(m_outcome.causeKey), std::to_string(m_outcome.iFloor)});
}

}  // namespace sc
