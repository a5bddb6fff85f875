/*
 * Keeps the level scene loaded additively beside the first scene: Start adds it when exactly one
 * scene is loaded, and ReloadLevelScene replaces whatever stands second in load order.
 */
#include "levels/level_generator.h"

#include "common/scene_names.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

void LevelGenerator::Start() {
    LoadLevelScene();
}

void LevelGenerator::LoadLevelScene() {
    if (Scenes().SceneCount() != 1) return;
    Scenes().LoadScene(SceneNames::kLevel, LoadSceneMode::Additive);
}

void LevelGenerator::ReloadLevelScene() {
    const auto loaded = Scenes().LoadedScenes();
    if (loaded.size() < 2) return;
    const std::string second = loaded[1]->Name();
    // A different name only causes a warning; that scene is still unloaded and kLevel loaded.
    if (second != SceneNames::kLevel)
        Log::Warn("LevelGenerator: the scene at load position 1 is '{}', not \"{}\"", second,
                  SceneNames::kLevel);
    Scenes().UnloadSceneAsync(second);
    Scenes().LoadScene(SceneNames::kLevel, LoadSceneMode::Additive);
}

}  // namespace sc
