#pragma once

#include <memory>
#include <string>

namespace sc {

class AnimatorController;
class GameObject;
class Transform;

// The knight's object tree (`KnightChildren` in common/child_slots.h): the `Player` on "Player"
// with its animator; the model (body and head renderers, which skins and the fever material
// change), the rig whose ragdoll root holds seven kinematic body parts joined to each other
// and the shield on the left hand joint, and the effects.
namespace KnightTemplate {
inline constexpr const char* kDefaultMaterial = "knight_default";
inline constexpr const char* kFeverMaterial = "knight_fever";
inline constexpr const char* kBodyMesh = "knight_body";
inline constexpr const char* kHeadMesh = "knight_head";
inline constexpr const char* kShieldMesh = "knight_shield";
inline constexpr const char* kSwordMesh = "knight_sword";
inline constexpr const char* kLegMesh = "knight_leg";
inline constexpr const char* kArmMesh = "knight_arm";
inline constexpr const char* kCapeMesh = "knight_cape";
inline constexpr const char* kPlumeMesh = "knight_plume";
inline constexpr const char* kCapeMaterial = "knight_cape";
inline constexpr const char* kPlumeMaterial = "knight_plume";
// Path of the shield under the knight, as the animator clips name it.
inline constexpr const char* kShieldPath = "Rig/Hips/Spine/ArmL/HandL/Shield";
inline constexpr const char* kSwordHandPath = "Rig/Hips/Spine/ArmR/HandR";

// Registers the knight's meshes and materials; safe to call again.
void RegisterArt();
// States "idle", "start", "guard", "up_start", "up_end", "attack", "end"; the clips pose the
// shield and call "ShieldOn" as it comes up.
std::shared_ptr<const AnimatorController> Controller();
}  // namespace KnightTemplate

// Builds the knight named "Player" under `parent` (the master scene's "Objects"). Call it
// inside the scene builder's build scope: the knight takes his references when it closes.
GameObject* BuildKnight(Transform* parent);

}  // namespace sc
