#pragma once

#include "common/scene_names.h"

namespace sc {

class Engine;
class Scene;

// The "MapTool" scene, the level editor: the editor camera "Camera", the "Directional Light",
// and the canvas "MapToolCanvas" with the MapToolUI, its sliding tool panel, the fire pattern
// panel and the save and load panels. The editor loads "Level" beside it when it starts.
namespace MapToolScene {
inline constexpr const char* kName = SceneNames::kMapTool;
inline constexpr int kBuildIndex = 4;

void Build(Scene& scene);

// The panels a screenshot may show over the editor.
// Result: the card after the preview's run ended (the knight climbing into the archer's
// shots); Overwrite: the question before a save replaces another level's file.
enum class Panel { None, Pattern, Save, Load, Preview, Result, Overwrite };
// Loads the editor, builds a small sample level in it and opens `panel`; steps `engine`
// until it is shown. False, logged, when the editor did not come up.
bool ShowForPicture(Engine& engine, Panel panel);
}  // namespace MapToolScene

}  // namespace sc
