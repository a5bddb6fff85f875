/*
 * Finds the LevelMgr component on the level scene's root object, or gives null without a root.
 */
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "stage/level_mgr.h"

namespace sc {

LevelMgr* TolvekUtils::GetLevelMgr() {
    Transform* root = GetLevelSceneRoot();
    return root ? root->GetGameObject().GetComponent<LevelMgr>() : nullptr;
}

}  // namespace sc
