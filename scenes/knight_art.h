#pragma once

#include "engine/graphics/mesh.h"

namespace sc {

// The knight's meshes, shared by his template and the skins that swap them. The body and the
// head are in the knight's own frame (feet at the origin, facing +z towards the tower); the
// limbs, cape and plume are in the frame of the rig part that carries them.
namespace KnightArt {
// A breastplate with shoulder guards, belt and skirt; `girth` is the chest's width,
// `height` stretches the torso (0.5 is the standard build).
Mesh Body(float girth = 0.42f, float height = 0.5f);
// 0 a round great helm with a visor, 1 a tall pointed helm, 2 a flat-topped bucket helm.
Mesh Helmet(int style);
// 0 a square heater, 1 a round buckler, 2 a tall tower shield, 3 a kite; `size` is the width.
// Flat in the xz plane with a boss and a raised rim on +y, so that it reads seen edge-on.
Mesh Shield(int shape, float size);
Mesh Sword();
Mesh Leg();
Mesh Arm();
Mesh Cape();
Mesh Plume();
}  // namespace KnightArt

}  // namespace sc
