#pragma once

#include <string>

namespace sc {

// The castle's procedural art: composite meshes of the four designs and the day, sunset and
// night materials, registered in the mesh and material libraries under the names below.
namespace CastleTemplatesArt {
// Registers every castle mesh and material; safe to call again.
void Register();

// "castle2_brick", "castle0_deco_1", ...
std::string MeshName(int iDesign, const std::string& piece);
// "castle1_sunset", "ladder3_night", ...
std::string CastleMaterial(int iDesign, const char* timeOfDay);
std::string LadderMaterial(int iDesign, const char* timeOfDay);
inline constexpr int kDecoVariants = 3;
// Half the width of a tower body: its meshes and its floors' colliders. The spiral design is
// wider and is pushed back instead.
inline constexpr float kTowerHalf = 2.0f;
inline constexpr const char* kTimesOfDay[3] = {"day", "sunset", "night"};
}  // namespace CastleTemplatesArt

}  // namespace sc
