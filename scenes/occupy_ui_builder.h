#pragma once

#include <array>
#include <functional>

namespace sc {

class GameObject;
class OccupyScene;
class OccupyUIManager;
class Transform;

// The canvas of the occupy scene under "UI": the main canvas (slot controls, tax bubbles,
// counters, the back button), the upgrade panel, the notice panel, the need-more-gold pop-up,
// the bottom strip and the collect effect.
namespace OccupyUiBuilder {

struct WorldAnchors {
    std::array<GameObject*, 5> slots{};    // the middle of each castle
    std::array<GameObject*, 5> bubbles{};  // above each castle
};

// Builds the canvas onto `ui` (which carries the OccupyUIManager) and fills its settings.
// `scene` gets the button sounds.
void Build(GameObject& ui, OccupyUIManager& controller, OccupyScene& scene,
           const WorldAnchors& anchors);

// The slot buttons and the bubbles stop taking taps while the map is dragged.
void SetDragging(GameObject& ui, bool bDragging);

}  // namespace OccupyUiBuilder

}  // namespace sc
