#pragma once

#include "common/scene_names.h"

namespace sc {

class Engine;
class LevelMgr;
class Scene;

// The "Level" scene: its root (LevelMgr, "Castle" and "Enemies" as `LevelChildren`), the sky, the
// "Ground", the "BackgroundObj" scenery, and the castle and enemy factories' settings.
namespace LevelScene {
inline constexpr const char* kName = SceneNames::kLevel;
inline constexpr int kBuildIndex = 2;

void Build(Scene& scene);

// For tools that show one stage without the master scene (the screenshot command): loads
// "Level" beside whatever is loaded, chooses stage `iStage`'s sections from the level store,
// builds the castle, and adds a main camera framing the tower's foot when there is none.
// Steps `engine` a frame to finish the load. Null, logged, when nothing could be built.
LevelMgr* LoadForStage(Engine& engine, int iStage);
}  // namespace LevelScene

}  // namespace sc
