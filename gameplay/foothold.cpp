/*
 * Turns the knight's first contact with a foothold into a kill, followed by a stage clear or the
 * move to the next section. OnTriggerEnter gets the knight from the RunController, not from the
 * collider, and the object's name decides which branch runs. The LevelSceneView is expected two
 * levels up.
 */
#include "gameplay/foothold.h"

#include "common/level_scene_view.h"
#include "common/run_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "gameplay/player.h"

namespace sc {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kMasterManager = "MasterManager";
constexpr const char* kTopName = "Top";

LevelSceneView* LevelSceneAbove(const Transform& foothold) {
    const Transform* parent = foothold.Parent();
    const Transform* root = parent ? parent->Parent() : nullptr;
    return root ? root->GetGameObject().GetComponent<LevelSceneView>() : nullptr;
}
}  // namespace

void Foothold::OnTriggerEnter(Collider& other) {
    if (m_bIsCaptured || !other.GetGameObject().CompareTag(kPlayerTag)) return;
    RunController* master = RunController::Find();
    if (!master) {
        Log::Error("Foothold {}: no MasterManager on \"{}\"; the foothold is not taken", Name(),
                   kMasterManager);
        return;
    }
    // Latched only after the controller is found, so a failed lookup leaves the foothold open to a
    // later entry; from here on further entries are ignored, even if he is dead.
    m_bIsCaptured = true;
    Player* player = master->GetPlayer();
    if (!player || player->IsDead()) return;
    if (GetGameObject().Name().find(kTopName) != std::string::npos) {
        player->KillEnemy(m_objEnemy.Get(), true);
        master->Clear();
        return;
    }
    player->KillEnemy(m_objEnemy.Get(), false);
    if (LevelSceneView* level = LevelSceneAbove(GetTransform()))
        level->GetFoothold(player);
    else
        Log::Error("Foothold {}: its grandparent carries no LevelMgr; the knight stays here",
                   Name());
}

}  // namespace sc
