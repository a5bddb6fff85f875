#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace sc {

class GameObject;
class Transform;

// The look of the occupy map, drawn from primitives like the stage castles: per-slot stone
// and roof colours (so each slot reads at a glance), the seat, the keep with its rising top,
// the level decorations, the land pieces, the wagon and the countryside around them.
namespace OccupyArt {

// Materials, registered once per process.
void Register();

// A piece drawn with a library mesh and material, as a child of `parent`.
GameObject* Piece(Transform& parent, const std::string& name, const char* mesh,
                  const std::string& material, const glm::vec3& at, const glm::vec3& scale,
                  const glm::vec3& eulerDeg = glm::vec3(0.0f));

std::string Stone(int slot);
std::string DarkStone(int slot);
std::string Roof(int slot);
std::string Banner(int slot);

// The empty seat of a slot (slot 4 carries the coming-soon scaffold).
void BuildSeat(Transform& seat, int slot);
// The keep of a slot, standing on the origin, `height` tall.
void BuildKeep(Transform& keep, int slot, float height);
// The battlemented top with its roof; its origin is where it sits on the keep.
void BuildTop(Transform& top, int slot);
// One storey added under the top when it rises, from `y` up 2.5 units.
void BuildStorey(Transform& storey, int slot, float y);
// Decoration `n` of the ornaments that are not storeys (0: banners, 1 and 2: side towers,
// 3: the gate wall, 4: pennants, 5: the crown, whose height is `topY`).
void BuildOrnament(Transform& ornament, int slot, int n, float topY);
int OrnamentCount();
// Land piece `k` (0-based: the piece of land level k + 2) of a slot.
void BuildLandPiece(Transform& piece, int slot, int k);
int LandPieceCount();
// The wagon (`WagonChildren`): the body that rocks, then the wheels and horse that bob.
GameObject* BuildWagon(Transform* parent);
// Ground, road, river, hills, woods and clouds along the whole map.
void BuildCountryside(Transform& root);

}  // namespace OccupyArt

}  // namespace sc
