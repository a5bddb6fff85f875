/*
 * Enters the four fixed layer indices with their names into the engine's layer table.
 */
#include "common/game_layers.h"

#include "engine/physics/layers.h"

namespace sc {

void GameLayers::Define() {
    Layers::Define(kPlayer, "Player");
    Layers::Define(kTerrain, "Terrain");
    Layers::Define(kMovingLadder, "MovingLadder");
    Layers::Define(kCastle, "Castle");
}

}  // namespace sc
