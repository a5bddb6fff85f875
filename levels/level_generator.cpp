#include "levels/level_generator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

void LevelGenerator::Start() {
    LoadLevelScene();
}

void LevelGenerator::LoadLevelScene() {
    if (Scenes().SceneCount() != 1) return;
    Scenes().LoadScene(kLevelScene, LoadSceneMode::Additive);
}

void LevelGenerator::ReloadLevelScene() {
    const auto loaded = Scenes().LoadedScenes();
    if (loaded.size() < 2) return;
    const std::string second = loaded[1]->Name();
    if (second != kLevelScene)
        Log::Warn("LevelGenerator: the scene at load position 1 is '{}', not \"{}\"", second,
                  kLevelScene);
    Scenes().UnloadSceneAsync(second);
    Scenes().LoadScene(kLevelScene, LoadSceneMode::Additive);
}

}  // namespace sc
