#pragma once

namespace sc {

// The game's physics layers. Their indices are fixed, so masks written in code and the layers
// the templates set always agree; `Define` gives them their names in the engine's table.
namespace GameLayers {
inline constexpr int kPlayer = 8;
inline constexpr int kTerrain = 9;
inline constexpr int kMovingLadder = 10;
inline constexpr int kCastle = 11;

// Names the layers above ("Player", "Terrain", "MovingLadder", "Castle"). Called where the
// game registers its scenes and when the program starts, before any template or mask by name is
// built; calling it again does nothing.
void Define();
}  // namespace GameLayers

}  // namespace sc
