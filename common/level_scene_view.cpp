/*
 * Reaches the level scene's view through the component on its root object, and answers null when
 * either is absent.
 */
#include "common/level_scene_view.h"

#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace sc {

LevelSceneView* LevelSceneView::InLevelScene() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    return root ? root->GetGameObject().GetComponent<LevelSceneView>() : nullptr;
}

}  // namespace sc
