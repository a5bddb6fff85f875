#pragma once

#include "common/scene_names.h"

namespace sc {

class Scene;
class Transform;

// The "Master" scene: the run controller, the knight, the lobby and play panels, the stage
// camera rig, the effect and sound objects, and the services bridge. Its "Root" holds
// "GameMgr", "MasterManager", "LevelGenerator", "Objects" (with "Player" and "Projectiles":
// "Flying" and "Spent", `ProjectilesChildren`), "SFX", "Cameras" and "UI"; the singletons
// "SoundManager", "SkinManager" and "ExternalFunctions" are scene roots of their own, since
// they move to the scene that survives loads, and so are the services' overlay canvases
// "NativeDialogs" and "AdOverlay".
namespace MasterScene {
inline constexpr const char* kName = SceneNames::kMaster;
inline constexpr int kBuildIndex = 1;
// The game's cameras keep at least the width they show on a 9:16 screen: a taller phone sees
// more above and below, never less at the sides.
inline constexpr float kNarrowestViewAspect = 9.0f / 16.0f;

void Build(Scene& scene);
}  // namespace MasterScene

// Builds the master scene's objects into the scene being built (or the active scene) and
// returns its "Root". Opens its own build scope, so it may also be called from a test.
Transform* BuildMasterScene();

// The singletons the master scene brings (sound with its music, skins, the services bridge).
// A scene that can be opened first (the occupy map in a tool) brings them too; copies made
// while the originals live destroy themselves.
void BuildMasterSingletons();

}  // namespace sc
