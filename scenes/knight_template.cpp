/*
 * Builds the player's knight as one object tree and supplies the art and animation for it.
 * `BuildKnight` registers meshes and materials, then adds the model, the rig and the effects in
 * that order, and the builders hand the `Player` component pointers to the parts as they make
 * them. The clips reach the shield and the sword hand by a path of object names, so the names in
 * the rig and the paths in the header have to change together. The animator controller is shared,
 * while the tree belongs to one knight.
 */
#include "scenes/knight_template.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "common/child_slots.h"
#include "common/game_layers.h"
#include "common/knight_measures.h"
#include "common/palette.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_primitives.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/bone_follower.h"
#include "gameplay/player.h"
#include "scenes/art_objects.h"
#include "scenes/knight_art.h"

namespace sc {

namespace {

using ArtObjects::Piece;

constexpr const char* kPlayerTag = "Player";
constexpr const char* kShieldTag = "Shield";

// Shield poses under the left hand (which sits at (-0.28, 0.91, 0) in the knight's frame).
// Raised: flat above the head and a little towards the tower, so shots from the enemy above
// meet it before the head. Lowered: upright beside the left leg, clear of the line from above
// to the head, so a shot during a step reaches the body.
constexpr glm::vec3 kShieldRaisedPos{0.28f, 0.96f, 0.12f};
// With the hand at (-0.28, 0.91, 0), the raised position puts the shield's centre at (0, 1.87,
// 0.12). The head's sphere tops out at 0.8 + 0.15 + 0.5 + 0.12 + 0.17 = 1.74, so moving the arm or
// the head in the rig means working these poses out again.
constexpr glm::vec3 kShieldRaisedRot{-10.0f, 0.0f, 0.0f};
constexpr glm::vec3 kShieldLoweredPos{-0.12f, -0.1f, 0.0f};
// The quarter turn about z stands the 0.8 wide plate on edge. Centred at 0.91 - 0.1 = 0.81, it
// reaches from 0.41 to 1.21, below the head's sphere, which starts at 1.40.
constexpr glm::vec3 kShieldLoweredRot{0.0f, 0.0f, 90.0f};
constexpr glm::vec3 kShieldRestPos{-0.1f, -0.05f, 0.05f};
constexpr glm::vec3 kShieldRestRot{0.0f, 0.0f, 80.0f};
constexpr glm::vec3 kSwordDown{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSwordSwingUp{-150.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSwordSwingDown{40.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSwordRaised{180.0f, 0.0f, 0.0f};

// The shield arrives at 0.8 s of the one second start clip, so the raised pose lasts 0.2 s before
// the guard state takes over.
constexpr float kStartSeconds = 1.0f;
constexpr float kStartShieldUpAt = 0.8f;
constexpr float kStepLowerAt = 0.05f;

// A still pose with one key per track. The sword hand is keyed too, so that the pose does not
// depend on where an earlier swing left it. That key has to be added last, because `AttackClip`
// drops the last track to put its swing there.
AnimationClip ShieldHold(const char* name, glm::vec3 pos, glm::vec3 rot, bool loop) {
    AnimationClip clip(name, 1.0f, loop);
    clip.AddPositionKey(KnightTemplate::kShieldPath, 0.0f, pos);
    clip.AddRotationKey(KnightTemplate::kShieldPath, 0.0f, rot);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.0f, kSwordDown);
    return clip;
}

// Moves the shield between two poses in the first `at` seconds; the rest of `length` has no
// further keys. `at` must be above 0 and not beyond `length`, or the end pose is not reached. The
// sword hand's track comes last here too, since `EndClip` removes it.
AnimationClip ShieldMove(const char* name, float length, float at, glm::vec3 fromPos,
                         glm::vec3 fromRot, glm::vec3 toPos, glm::vec3 toRot) {
    AnimationClip clip(name, length, false);
    clip.AddPositionKey(KnightTemplate::kShieldPath, 0.0f, fromPos);
    clip.AddPositionKey(KnightTemplate::kShieldPath, at, toPos);
    clip.AddRotationKey(KnightTemplate::kShieldPath, 0.0f, fromRot);
    clip.AddRotationKey(KnightTemplate::kShieldPath, at, toRot);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.0f, kSwordDown);
    return clip;
}

// Keeps the shield raised through the whole swing. The sword hand is up at 0.12 s, down at 0.28 s
// and back at 0.4 s in the pose that the guard clip holds, so the return to guard has no jump. The
// length is cut from 1 s to that last key so that the exit comes as the swing ends.
AnimationClip AttackClip() {
    AnimationClip clip = ShieldHold("attack", kShieldRaisedPos, kShieldRaisedRot, false);
    clip.length = 0.4f;
    // Removes the hold's sword hand track, which would otherwise add a second key at 0 s to the
    // swing.
    clip.tracks.pop_back();
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.0f, kSwordDown);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.12f, kSwordSwingUp);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.28f, kSwordSwingDown);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.4f, kSwordDown);
    return clip;
}

// Brings the shield to rest in 0.25 s while the sword hand turns half round by 0.4 s. No exit-time
// transition leaves this state, so the knight stays in it until a trigger comes.
AnimationClip EndClip() {
    AnimationClip clip = ShieldMove("end", 0.5f, 0.25f, kShieldRaisedPos, kShieldRaisedRot,
                                    kShieldRestPos, kShieldRestRot);
    clip.tracks.pop_back();
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.0f, kSwordDown);
    clip.AddRotationKey(KnightTemplate::kSwordHandPath, 0.4f, kSwordRaised);
    return clip;
}

// The states start, up_end and attack run out into guard, which has no trigger of its own. The
// up_start state has no such exit, so the shield stays lowered until up_end or another trigger
// arrives; a full step runs guard, up_start, up_end, guard.
std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Knight";
    for (const char* trigger : {"idle", "start", "up_start", "up_end", "attack", "end"})
        c->AddTrigger(trigger);
    c->AddState("idle", ShieldHold("idle", kShieldRestPos, kShieldRestRot, true));
    AnimationClip start = ShieldMove("start", kStartSeconds, kStartShieldUpAt, kShieldRestPos,
                                     kShieldRestRot, kShieldRaisedPos, kShieldRaisedRot);
    // The event shares its time with the key where the shield is fully raised. A start cut short
    // before 0.8 s does not get to it.
    start.AddEvent(kStartShieldUpAt, "ShieldOn");
    c->AddState("start", start);
    c->AddState("guard", ShieldHold("guard", kShieldRaisedPos, kShieldRaisedRot, true));
    c->AddState("up_start", ShieldMove("up_start", 0.1f, kStepLowerAt, kShieldRaisedPos,
                                       kShieldRaisedRot, kShieldLoweredPos, kShieldLoweredRot));
    // The last key and the event both use the shared raise time. It has to fit within the clip's
    // 0.15 s, or the state would leave for guard before the event.
    AnimationClip upEnd =
        ShieldMove("up_end", 0.15f, KnightMeasures::kShieldRaiseSeconds, kShieldLoweredPos,
                   kShieldLoweredRot, kShieldRaisedPos, kShieldRaisedRot);
    upEnd.AddEvent(KnightMeasures::kShieldRaiseSeconds, "ShieldOn");
    c->AddState("up_end", upEnd);
    c->AddState("attack", AttackClip());
    c->AddState("end", EndClip());

    c->AddTransition("idle", "start").OnTrigger("start");
    c->AddTransition("start", "guard").AtExitTime();
    c->AddTransition("up_end", "guard").AtExitTime();
    c->AddTransition("attack", "guard").AtExitTime();
    // Every trigger is taken from any state, itself included, so none is left set to fire
    // later in the wrong place.
    for (const char* state : {"idle", "up_start", "up_end", "attack", "end"})
        c->AddAnyStateTransition(state).OnTrigger(state).ToSelf();
    return c;
}

// Makes one body part with a kinematic rigidbody, which forces do not move until that flag is
// cleared. The parent has to exist first: if it has a rigidbody, the new part is joined to it. The
// hips hang under the bare rig object, so they get no joint and become the ragdoll's root. Parts
// enter `m_rigidsKnight` in order of creation, hips first.
GameObject* RagdollPart(const char* name, Transform* parent, glm::vec3 local, Player& player) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition(local);
    o->SetTag(kPlayerTag);
    o->SetLayer(GameLayers::kPlayer);
    auto& body = o->AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    // The spine is the one part whose name starts with S, so it alone weighs 3; a new part named
    // with an S would too.
    body.SetMass(name[0] == 'S' ? 3.0f : 1.0f);
    if (Rigidbody* parentBody = parent->GetGameObject().GetComponent<Rigidbody>()) {
        auto& joint = o->AddComponent<CharacterJoint>();
        joint.SetConnectedBody(parentBody);
        joint.SetTwistLimits(-20.0f, 20.0f);
        joint.SetSwingLimits(40.0f, 40.0f);
    }
    player.m_rigidsKnight.push_back(&body);
    return o;
}

void Capsule(GameObject* o, float radius, float height, glm::vec3 center) {
    auto& c = o->AddComponent<CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetCenter(center);
}

void Box(GameObject* o, glm::vec3 size, glm::vec3 center) {
    auto& c = o->AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetCenter(center);
}

// A one-shot effect that waits to be played. The rate is 0, so the particles all come from the
// burst of `count` at 0 s. `speed` and `size` are upper limits: a speed of 4 gives particles
// between 2 and 4.
ParticleSystem& Burst(const char* name, Transform* parent, int count, glm::vec4 color, float speed,
                      float size) {
    GameObject* o = GameObject::Create(name, parent);
    auto& p = o->AddComponent<ParticleSystem>();
    p.looping = false;
    p.playOnAwake = false;
    p.duration = 0.5f;
    p.rateOverTime = 0.0f;
    p.bursts = {ParticleBurst{0.0f, count, 1, 0.01f}};
    p.startLifetime = MinMaxFloat::Between(0.2f, 0.45f);
    p.startSpeed = MinMaxFloat::Between(speed * 0.5f, speed);
    p.startSize = MinMaxFloat::Between(size * 0.5f, size);
    p.startColor = color;
    p.shape.kind = ParticleShape::Kind::Sphere;
    p.shape.radius = 0.1f;
    p.simulationSpace = ParticleSimulationSpace::World;
    return p;
}

void BuildModel(GameObject& knight) {
    GameObject* model = GameObject::Create("Model", &knight.GetTransform());
    GameObject* body = GameObject::Create("Body", &model->GetTransform());
    body->AddComponent<MeshRenderer>(KnightTemplate::kBodyMesh, KnightTemplate::kDefaultMaterial);
    GameObject* head = GameObject::Create("Head", &model->GetTransform());
    head->AddComponent<MeshRenderer>(KnightTemplate::kHeadMesh, KnightTemplate::kDefaultMaterial);
}

// Works outwards from the hips, since a part needs its parent's transform and rigidbody. Offsets
// add up down the tree: the left hand is 0.8 + 0.15 + 0.38 - 0.42 = 0.91 above the feet, and a
// leg's capsule is centred at 0.8 - 0.15 - 0.3 = 0.35.
void BuildRig(GameObject& knight, Player& player) {
    GameObject* rig = GameObject::Create("Rig", &knight.GetTransform());
    GameObject* hips = RagdollPart("Hips", &rig->GetTransform(), {0.0f, 0.8f, 0.0f}, player);
    Box(hips, {0.4f, 0.25f, 0.25f}, glm::vec3(0.0f));
    Transform* h = &hips->GetTransform();
    Capsule(RagdollPart("LegL", h, {-0.12f, -0.15f, 0.0f}, player), 0.08f, 0.6f, {0, -0.3f, 0});
    Capsule(RagdollPart("LegR", h, {0.12f, -0.15f, 0.0f}, player), 0.08f, 0.6f, {0, -0.3f, 0});
    GameObject* spine = RagdollPart("Spine", h, {0.0f, 0.15f, 0.0f}, player);
    Box(spine, {0.42f, 0.45f, 0.28f}, {0.0f, 0.22f, 0.0f});
    Transform* s = &spine->GetTransform();
    GameObject* head = RagdollPart("Head", s, {0.0f, 0.5f, 0.0f}, player);
    head->AddComponent<SphereCollider>().SetRadius(0.17f);
    head->GetComponent<SphereCollider>()->SetCenter({0.0f, 0.12f, 0.0f});
    player.m_headTransform = &head->GetTransform();
    GameObject* armL = RagdollPart("ArmL", s, {-0.28f, 0.38f, 0.0f}, player);
    Capsule(armL, 0.07f, 0.45f, {0.0f, -0.2f, 0.0f});
    GameObject* armR = RagdollPart("ArmR", s, {0.28f, 0.38f, 0.0f}, player);
    Capsule(armR, 0.07f, 0.45f, {0.0f, -0.2f, 0.0f});

    GameObject* handL = GameObject::Create("HandL", &armL->GetTransform());
    handL->GetTransform().SetLocalPosition({0.0f, -0.42f, 0.0f});
    player.m_shieldJointTransform = &handL->GetTransform();
    GameObject* shield = GameObject::Create("Shield", &handL->GetTransform());
    // The shield is on the same layer as the body parts, so the tag is what tells the two apart.
    shield->SetTag(kShieldTag);
    shield->SetLayer(GameLayers::kPlayer);
    shield->AddComponent<MeshRenderer>(KnightTemplate::kShieldMesh, "knight_shield");
    // This body has no joint and is not added to `m_rigidsKnight`, so a loop over that list leaves
    // the shield out.
    auto& shieldBody = shield->AddComponent<Rigidbody>();
    shieldBody.SetIsKinematic(true);
    shieldBody.SetMass(2.0f);
    shield->AddComponent<BoxCollider>().SetSize({0.8f, 0.08f, 0.8f});
    player.m_shieldTransform = &shield->GetTransform();

    GameObject* handR = GameObject::Create("HandR", &armR->GetTransform());
    handR->GetTransform().SetLocalPosition({0.0f, -0.42f, 0.0f});
    GameObject* sword = GameObject::Create("Sword", &handR->GetTransform());
    sword->AddComponent<MeshRenderer>(KnightTemplate::kSwordMesh, "knight_sword");
    player.m_swordTransform = &sword->GetTransform();
}

// The limbs, cape and plume ride on the rig's parts; the model's body and head, which skins
// swap, follow the spine and the head, so the whole knight falls when the ragdoll does.
void DressRig(GameObject& knight) {
    Transform* model = knight.GetTransform().GetChild(KnightChildren::kModel);
    Transform* hips = knight.GetTransform()
                          .GetChild(KnightChildren::kRig)
                          ->GetChild(KnightRigChildren::kRagdollRoot);
    Transform* spine = hips->Find("Spine");
    Transform* head = spine ? spine->Find("Head") : nullptr;
    // Checked before anything is attached, so that a rig without these parts is not left half
    // dressed.
    if (!spine || !head) return;
    model->GetChild(KnightModelChildren::kBody)
        ->GetGameObject()
        .AddComponent<BoneFollower>()
        .m_bone = spine;
    model->GetChild(KnightModelChildren::kHead)
        ->GetGameObject()
        .AddComponent<BoneFollower>()
        .m_bone = head;
    for (const char* leg : {"LegL", "LegR"})
        if (Transform* part = hips->Find(leg))
            Piece(part->GetGameObject(), "Greave", KnightTemplate::kLegMesh,
                  KnightTemplate::kDefaultMaterial);
    for (const char* arm : {"ArmL", "ArmR"})
        if (Transform* part = spine->Find(arm))
            Piece(part->GetGameObject(), "Vambrace", KnightTemplate::kArmMesh,
                  KnightTemplate::kDefaultMaterial);
    Piece(spine->GetGameObject(), "Cape", KnightTemplate::kCapeMesh, KnightTemplate::kCapeMaterial);
    Piece(head->GetGameObject(), "Plume", KnightTemplate::kPlumeMesh,
          KnightTemplate::kPlumeMaterial);
}

void BuildEffects(GameObject& knight, Player& player) {
    Transform* fx = &GameObject::Create("Effects", &knight.GetTransform())->GetTransform();
    player.m_dashParticle = &Burst("DashParticle", fx, 8, {0.85f, 0.8f, 0.7f, 0.8f}, 1.5f, 0.12f);
    // Turned from a one-shot into a steady effect: 12 particles a second that live 0.2 to 0.45 s,
    // so about 4 are alive at once. It sits at 1.75, just above the head's sphere, and its object
    // starts inactive.
    ParticleSystem& stun = Burst("StunParticle", fx, 0, {1.0f, 0.95f, 0.3f, 1.0f}, 0.4f, 0.1f);
    stun.looping = true;
    stun.rateOverTime = 12.0f;
    stun.bursts.clear();
    stun.GetTransform().SetLocalPosition({0.0f, 1.75f, 0.0f});
    stun.GetGameObject().SetActive(false);
    player.m_stunParticle = &stun;
    player.m_shieldOnParticle =
        &Burst("ShieldOnParticle", fx, 12, {0.7f, 0.85f, 1.0f, 1.0f}, 2.0f, 0.1f);
    player.m_swordParticle = &Burst("SwordParticle", fx, 24, {1.0f, 1.0f, 1.0f, 1.0f}, 4.0f, 0.15f);
    player.m_trapBrokenParticle =
        &Burst("TrapBrokenParticle", fx, 30, {0.55f, 0.5f, 0.45f, 1.0f}, 4.0f, 0.2f);
    const std::array<glm::vec4, 3> blockColors{glm::vec4{1.0f, 0.9f, 0.6f, 1.0f},
                                               glm::vec4{0.6f, 0.42f, 0.25f, 1.0f},
                                               glm::vec4{0.3f, 0.3f, 0.32f, 1.0f}};
    const std::array<const char*, 3> blockNames{"BlockParticle_Archer", "BlockParticle_Bulky",
                                                "BlockParticle_Cannon"};
    // The counts grow with the index: 10, 18 and 26. The list keeps the order of the names above.
    for (std::size_t i = 0; i < blockNames.size(); ++i)
        player.m_blockParticle.emplace_back(
            &Burst(blockNames[i], fx, 10 + 8 * static_cast<int>(i), blockColors[i], 3.0f, 0.12f));
}

}  // namespace

namespace KnightTemplate {

// Meshes are registered as functions that build them. Some names, such as knight_shield, stand for
// both a mesh and a material, which works because the two are kept in separate libraries.
void RegisterArt() {
    MaterialLibrary::Set(
        kDefaultMaterial,
        Material{Palette::kSteelColor, {0.3f, 0.33f, 0.42f}, {0.03f, 0.03f, 0.04f}, 1.0f});
    MaterialLibrary::Set(
        kFeverMaterial,
        Material{{1.0f, 0.78f, 0.3f}, {0.6f, 0.35f, 0.1f}, {0.35f, 0.22f, 0.05f}, 1.0f});
    MaterialLibrary::Set(
        "knight_shield",
        Material{{0.95f, 0.74f, 0.12f}, {0.55f, 0.3f, 0.04f}, {0.12f, 0.08f, 0.0f}, 1.0f});
    MaterialLibrary::Set(
        "knight_sword",
        Material{{0.88f, 0.9f, 0.95f}, {0.45f, 0.47f, 0.52f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    MaterialLibrary::Set(
        kCapeMaterial,
        Material{{0.16f, 0.3f, 0.78f}, {0.06f, 0.1f, 0.32f}, {0.0f, 0.0f, 0.03f}, 1.0f});
    MaterialLibrary::Set(
        kPlumeMaterial,
        Material{{0.95f, 0.2f, 0.15f}, {0.5f, 0.08f, 0.06f}, {0.08f, 0.0f, 0.0f}, 1.0f});
    MeshLibrary::Register(kBodyMesh, [] { return KnightArt::Body(); });
    MeshLibrary::Register(kHeadMesh, [] { return KnightArt::Helmet(0); });
    MeshLibrary::Register(kShieldMesh, [] { return KnightArt::Shield(0, 0.8f); });
    MeshLibrary::Register(kSwordMesh, [] { return KnightArt::Sword(); });
    MeshLibrary::Register(kLegMesh, [] { return KnightArt::Leg(); });
    MeshLibrary::Register(kArmMesh, [] { return KnightArt::Arm(); });
    MeshLibrary::Register(kCapeMesh, [] { return KnightArt::Cape(); });
    MeshLibrary::Register(kPlumeMesh, [] { return KnightArt::Plume(); });
}

// Built on the first call and kept until the program ends. Knights share it, so nothing about a
// single knight may be stored in it.
std::shared_ptr<const AnimatorController> Controller() {
    static const std::shared_ptr<const AnimatorController> controller = MakeController();
    return controller;
}

// The knight's climb: docs/tuning.md gives the why of every value.
PlayerSettings Settings() {
    PlayerSettings s;
    s.dashDistance = 0.5f;
    s.feverRiseBonus = 0.75f;
    s.startDashTime = 0.35f;
    s.tapDashTime = 0.2f;
    s.heldDashFactor = 0.7f;
    s.shortestDashTime = 0.075f;
    s.dashTweenTime = 0.1f;
    s.feverIncrease = 0.05f;
    s.feverDecreaseTime = 10.0f;
    s.feverSeconds = 5.0f;
    s.stunKnockBack = 3.0f;
    s.movingLadderSpeed = 1.0f;
    return s;
}

}  // namespace KnightTemplate

// The order of calls matters: the builders write into `player`, so the component comes before
// them, and `DressRig` looks up parts that `BuildModel` and `BuildRig` have made.
GameObject* BuildKnight(Transform* parent) {
    KnightTemplate::RegisterArt();
    GameObject* knight = GameObject::Create("Player", parent);
    knight->SetTag(kPlayerTag);
    knight->SetLayer(GameLayers::kPlayer);
    knight->GetTransform().SetPosition({-Player::kLadderX, 0.0f, Player::kClimbZ});
    knight->GetTransform().SetEulerAngles({0.0f, Player::kLeftSideYaw, 0.0f});
    // Model, rig and effects, in the order of `KnightChildren`, are built before the component
    // takes its references.
    auto& player = knight->AddComponent<Player>();
    player.Configure(KnightTemplate::Settings());
    BuildModel(*knight);
    BuildRig(*knight, player);
    DressRig(*knight);
    BuildEffects(*knight, player);
    player.SetDefaultMaterial(KnightTemplate::kDefaultMaterial);
    player.m_invincibleMat = KnightTemplate::kFeverMaterial;
    // The clip paths begin at "Rig", a child of this object, so the animator has to sit on the
    // knight himself.
    knight->AddComponent<Animator>(KnightTemplate::Controller());
    return knight;
}

}  // namespace sc
