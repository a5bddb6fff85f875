#include "occupy/ui_castle_meter_gauge.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "flow/master_manager.h"
#include "flow/tolvek_utils.h"
#include "gameplay/player.h"
#include "levels/level_mgr.h"

namespace sc {

void UICastleMeterGauge::OnEnable() {
    StartRoutine("SetMeterGauge", SetMeterGauge());
}

float UICastleMeterGauge::FillFor(float fHeight, float fTop) {
    // A castle no taller than one floor would divide by nothing; there is nothing to climb.
    if (!(fTop > 0.0f)) return 0.0f;
    return (fHeight - kFloorHeight) / fTop;
}

Routine UICastleMeterGauge::SetMeterGauge() {
    GameObject* holder = GameObject::Find("MasterManager");
    MasterManager* master = holder ? holder->GetComponent<MasterManager>() : nullptr;
    Handle<Player> player(master ? master->GetPlayer() : nullptr);
    LevelMgr* level = TolvekUtils::GetLevelMgr();
    if (!player || !level) {
        Log::Error("UICastleMeterGauge: no {} to measure", player ? "castle" : "knight");
        co_return;
    }
    const float fTop = level->TopPositionY() - kFloorHeight;
    if (!(fTop > 0.0f))
        Log::Warn("UICastleMeterGauge: the castle top {} is not above the first floor",
                  level->TopPositionY());
    while (player) {
        if (m_innerGauge)
            m_innerGauge->fillAmount = FillFor(player->GetTransform().Position().y, fTop);
        co_await NextFrame();
    }
}

}  // namespace sc
