#pragma once

namespace sc {

// The enemies' procedural art: composite meshes and colour sets of the archer, the bulky
// barrel thrower and the cannoneer, registered in the mesh and material libraries as
// "enemy_<kind>_<piece>" and "enemy_<colour>". Bodies are in the enemy's own frame (feet at
// the origin, facing +z); the pieces that the animator moves are in the frame of their pivot,
// laid out in their xy plane, which the templates turn to face the camera.
namespace EnemyArt {
// Registers every enemy mesh and material; safe to call again.
void Register();

// The archer's bow, in the frame of the shoulder it is held out from: the arm runs along +x
// to the grip, the string's ends and the nocked arrow sit at these points.
inline constexpr float kBowGripX = 0.45f;
inline constexpr float kBowStringX = 0.16f;
inline constexpr float kBowTipY = 0.44f;
// How far the string is drawn back in the wind-up.
inline constexpr float kBowDraw = 0.2f;
}  // namespace EnemyArt

}  // namespace sc
