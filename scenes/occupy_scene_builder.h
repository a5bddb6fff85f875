#pragma once

#include <vector>

#include "common/scene_names.h"

namespace sc {

class Scene;

// The "Occupy" scene: the side-scrolling map of the five castle slots with their lands, the
// countryside and the wagon road, the tilted orthographic camera that the player drags along
// the map, and the canvas of panels on top (scenes/occupy_ui_builder).
namespace OccupySceneBuilder {
inline constexpr const char* kName = SceneNames::kOccupy;
inline constexpr int kBuildIndex = 3;

// The values the scene sets on its objects.
struct Settings {
    // Castle levels at which the keep gains a storey and its top rises a step.
    std::vector<int> heightUpgradeLevels{3, 6, 9};
    float castleScale = 1.7f;
    float seatScale = 3.0f;
    float slotZ = 10.0f;
    // Degrees the camera looks down at the map.
    float cameraPitch = 35.0f;
    // The view's left edge: just left of the first slot.
    float leftBoundary = -130.0f;
    // Height above the top of the castle where its tax bubble floats (castle units).
    float bubbleAboveTop = 6.5f;
    // ... and once the crown's standard stands on the top, above the standard's tip.
    float bubbleAboveCrown = 10.5f;
};
Settings DefaultSettings();

void Build(Scene& scene);
}  // namespace OccupySceneBuilder

}  // namespace sc
