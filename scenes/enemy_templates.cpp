/*
 * Builds the three enemy kinds as object templates and hands them to the factory. Each kind is one
 * entry in a static table that pairs a build function, which makes the model's named pieces, with
 * pose tracks that address those pieces by path. Configure registers the art and wraps each entry
 * in a template; when a template runs, it builds the root, model, head and anchors, then turns the
 * tracks into idle, ready and attack clips for the Animator. Piece names, resting transforms and
 * track values are therefore tied together and have to be changed together.
 */
#include "scenes/enemy_templates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_factory.h"
#include "gameplay/hit_flash.h"
#include "levels/enemy_settings.h"
#include "scenes/art_objects.h"
#include "scenes/enemy_art.h"
#include "scenes/projectile_templates.h"

namespace sc {

namespace {

using ArtObjects::Child;
using ArtObjects::Draw;
using ArtObjects::Piece;

// The enemies stand turned corner-on like the tower; this turn brings a piece's xy plane
// square to the camera, so a bow or a cannon shows its whole outline.
constexpr float kFaceCamera = -45.0f;

// One moved piece of a pose: where it rests, where the wind-up takes it, and where it is at
// the moment the shot leaves.
struct PoseTrack {
    // Piece names joined by slashes, starting below the enemy's root, which carries the Animator.
    // They have to match the names the build function gives, as in "Model/Weapon/Arrow".
    const char* path;
    TransformProperty property;
    // Has to equal the transform the build function sets, since idle, the start of the wind-up and
    // the end of the attack all key this value over it.
    glm::vec3 rest;
    glm::vec3 ready;
    glm::vec3 fired;
};

// A kind's look; its tuning (shot speed, wind-up clip, hand) is its `EnemySettings`.
struct EnemyLook {
    const char* name;
    EnemySettings settings;
    // Used twice: for the head under the model, and for the head anchor under the root. The two
    // coincide while the model is at its resting pose.
    glm::vec3 headAt;
    float headSize;
    // Receives the empty "Model" object and must create every piece that the pose tracks name
    // below it, apart from the head, which BuildEnemy adds.
    void (*build)(GameObject& model);
    std::vector<PoseTrack> pose;
};

// Has to be longer than EnemyData::kReleaseSeconds, because the attack reaches its fired pose at
// the release and uses the remaining time to return to rest.
constexpr float kAttackClipSeconds = 0.4f;

// What each kind wears on his head; the head that flies off at death keeps it.
void DressHead(GameObject& head, ENEMY_CATEGORY kind) {
    // The headgear meshes are modelled in head units, so as children of the scaled head they fit
    // any head size without a scale of their own.
    switch (kind) {
        case ENEMY_CATEGORY::BULKY:
            Piece(head, "Cap", "enemy_bulky_cap", "enemy_iron");
            Piece(head, "Beard", "enemy_bulky_beard", "enemy_hair");
            break;
        case ENEMY_CATEGORY::CANNON:
            Piece(head, "Hat", "enemy_cannon_hat", "enemy_hat");
            break;
        default:
            Piece(head, "Hood", "enemy_archer_hood", "enemy_archer_hood");
            break;
    }
}

// The head that comes off: the same sphere, size and headgear as the one on the model, plus the
// collider and rigidbody that the attached head does without.
GameObject* LooseHead(Transform* parent, ENEMY_CATEGORY kind, float size) {
    GameObject* head = GameObject::Create("EnemyHead", parent);
    Draw(*head, "sphere", "enemy_skin");
    head->GetTransform().SetLocalScale(glm::vec3(size));
    DressHead(*head, kind);
    head->AddComponent<SphereCollider>();
    head->AddComponent<Rigidbody>().SetMass(1.0f);
    return head;
}

// Slim and hooded, the bow held out at arm's length with an arrow on the string.
void BuildArcher(GameObject& model) {
    Piece(model, "Body", "enemy_archer_body", "enemy_archer");
    Piece(model, "Legs", "enemy_legs", "enemy_leather", {0, 0, 0}, {}, {1.0f, 1.0f, 1.0f});
    Piece(model, "Quiver", "enemy_archer_quiver", "enemy_leather");
    Piece(model, "Fletching", "enemy_archer_fletching", "enemy_feather");
    using EnemyArt::kBowStringX;
    using EnemyArt::kBowTipY;
    // The origin is the shoulder, so turning this one object aims arm, bow, string and arrow
    // together. The -25 roll is repeated as the rest value of the track in ArcherLook.
    GameObject* weapon = Child(model, "Weapon", {0.13f, 1.12f, 0.13f}, {0, kFaceCamera, -25.0f});
    Piece(*weapon, "Arm", "enemy_archer_arm", "enemy_archer");
    Piece(*weapon, "Bow", "enemy_archer_bow", "enemy_bow");
    Piece(*weapon, "StringTop", "enemy_archer_string", "enemy_string", {kBowStringX, kBowTipY, 0});
    // The string mesh hangs down from its origin. Turned by 180 degrees it rises from the lower
    // tip instead, from y -0.44 to 0, and meets the upper half at the nock.
    Piece(*weapon, "StringBottom", "enemy_archer_string", "enemy_string",
          {kBowStringX, -kBowTipY, 0}, {0, 0, 180});
    Piece(*weapon, "Arrow", "enemy_archer_arrow", "enemy_bow", {kBowStringX, 0, 0});
}

// Broad and heavy, a hooped barrel lifted over his head in both hands.
void BuildBulky(GameObject& model) {
    Piece(model, "Body", "enemy_bulky_body", "enemy_bulky");
    Piece(model, "Belt", "enemy_bulky_belt", "enemy_leather");
    Piece(model, "Legs", "enemy_legs", "enemy_cloth_dark", {}, {}, {2.4f, 1.05f, 1.8f});
    // The pivot is at shoulder height, so a single rotation swings the arms and the barrel they
    // hold as one.
    GameObject* weapon = Child(model, "Weapon", {0, 1.45f, 0});
    Piece(*weapon, "Arms", "enemy_bulky_arms", "enemy_skin");
    GameObject* barrel = Child(*weapon, "Barrel", {0, 0.88f, 0}, {0, 0, 90});
    Draw(*barrel, "projectile_barrel", "projectile_barrel");
    // The barrel's scale track rests at these same numbers. The hoops are its child, so they
    // vanish with it when that track goes to zero at the release.
    barrel->GetTransform().SetLocalScale({0.62f, 0.95f, 0.62f});
    Piece(*barrel, "Hoops", "projectile_barrel_hoops", "projectile_hoop");
}

// A gunner in a tricorn beside a cannon on its wheeled carriage, slow match in hand.
void BuildCannon(GameObject& model) {
    // The head is placed separately: headAt in CannonLook repeats this x and z, and has to follow
    // if the gunner is moved.
    const glm::vec3 gunner{-0.3f, 0, -0.3f};
    Piece(model, "Body", "enemy_cannon_body", "enemy_cannon", gunner);
    Piece(model, "Legs", "enemy_legs", "enemy_cloth_dark", gunner, {}, {1.2f, 1.0f, 1.2f});
    GameObject* carriage = Child(model, "Carriage", {0.22f, 0, 0.22f}, {0, kFaceCamera, 0});
    Piece(*carriage, "Frame", "enemy_cannon_carriage", "enemy_wood");
    Piece(*carriage, "Wheels", "enemy_cannon_wheels", "enemy_wood_dark");
    // Here the weapon is the drawn barrel itself, kept apart from the carriage so that aiming and
    // recoil leave the frame and wheels standing still.
    Piece(model, "Weapon", "enemy_cannon_barrel", "enemy_cannon_iron", {0.22f, 0.55f, 0.22f},
          {0, kFaceCamera, 8.0f});
    GameObject* linstock = Piece(model, "Linstock", "enemy_cannon_linstock", "enemy_wood",
                                 {-0.1f, 0.86f, -0.1f}, {0, kFaceCamera, 10.0f});
    Piece(*linstock, "Match", "sphere", "enemy_match", {0.09f, 0.77f, 0}, {}, glm::vec3(0.07f));
}

// The string halves are straight pieces hinged at the bow's tips, so drawing the bow means turning
// and lengthening each until both ends meet at the drawn nock.
EnemyLook ArcherLook() {
    // With a draw of 0.2 and a tip height of 0.44 the angle is about 24.4 degrees and the stretch
    // about 1.10. The upper half then runs from (0.16, 0.44) to (-0.04, 0), which is where the
    // arrow's nock is drawn to.
    const float drawAngle = glm::degrees(std::atan(EnemyArt::kBowDraw / EnemyArt::kBowTipY));
    const float drawLength = std::sqrt(EnemyArt::kBowDraw * EnemyArt::kBowDraw +
                                       EnemyArt::kBowTipY * EnemyArt::kBowTipY) /
                             EnemyArt::kBowTipY;
    const glm::vec3 nock{EnemyArt::kBowStringX, 0, 0};
    const glm::vec3 drawn = nock - glm::vec3(EnemyArt::kBowDraw, 0, 0);
    using P = TransformProperty;
    // The arrow's scale reaches zero at the release, as the shot leaves, and is back at full size
    // when the attack clip ends. The two string halves turn in opposite senses, the lower one
    // counting from its resting 180 degrees.
    return {
        "Enemy_Archer",
        EnemySettings::For(ENEMY_CATEGORY::ARCHER),
        {0, 1.42f, 0},
        0.3f,
        BuildArcher,
        {
            // The bow comes down from the rest to aim at the knight below.
            {"Model/Weapon",
             P::LocalRotation,
             {0, kFaceCamera, -25},
             {0, kFaceCamera, -62},
             {0, kFaceCamera, -52}},
            {"Model/Weapon/Arrow", P::LocalPosition, nock, drawn, nock},
            {"Model/Weapon/Arrow", P::LocalScale, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
            {"Model/Weapon/StringTop", P::LocalRotation, {0, 0, 0}, {0, 0, -drawAngle}, {0, 0, 0}},
            {"Model/Weapon/StringTop", P::LocalScale, {1, 1, 1}, {1, drawLength, 1}, {1, 1, 1}},
            {"Model/Weapon/StringBottom",
             P::LocalRotation,
             {0, 0, 180},
             {0, 0, 180 + drawAngle},
             {0, 0, 180}},
            {"Model/Weapon/StringBottom", P::LocalScale, {1, 1, 1}, {1, drawLength, 1}, {1, 1, 1}},
            {"Model", P::LocalRotation, {0, 0, 0}, {-6, 0, 0}, {4, 0, 0}},
        }};
}

// From wind-up to release the weapon swings 93 degrees, from -38 to 55, while the barrel in the
// hands shrinks to nothing. It is whole again by the end of the clip.
EnemyLook BulkyLook() {
    using P = TransformProperty;
    return {"Enemy_Bulky",
            EnemySettings::For(ENEMY_CATEGORY::BULKY),
            {0, 1.78f, 0.05f},
            0.4f,
            BuildBulky,
            {
                // He leans back with the barrel behind his head, then heaves it forward.
                {"Model/Weapon", P::LocalRotation, {0, 0, 0}, {-38, 0, 0}, {55, 0, 0}},
                {"Model/Weapon/Barrel",
                 P::LocalScale,
                 {0.62f, 0.95f, 0.62f},
                 {0.62f, 0.95f, 0.62f},
                 {0, 0, 0}},
                {"Model", P::LocalRotation, {0, 0, 0}, {-12, 0, 0}, {10, 0, 0}},
                {"Model", P::LocalPosition, {0, 0, 0}, {0, -0.08f, 0}, {0, 0, 0}},
            }};
}

// In the recoil x and z both drop from 0.22 to 0.1, a slide of about 0.17 in the ground plane, and
// the barrel rises by 0.05. The carriage has no track and stays put.
EnemyLook CannonLook() {
    using P = TransformProperty;
    return {"Enemy_Cannon",
            EnemySettings::For(ENEMY_CATEGORY::CANNON),
            {-0.3f, 1.45f, -0.3f},
            0.32f,
            BuildCannon,
            {
                // The barrel dips onto the knight and the match goes to the touch hole; the
                // shot kicks the barrel back and up.
                {"Model/Weapon",
                 P::LocalRotation,
                 {0, kFaceCamera, 8},
                 {0, kFaceCamera, -30},
                 {0, kFaceCamera, -10}},
                {"Model/Weapon",
                 P::LocalPosition,
                 {0.22f, 0.55f, 0.22f},
                 {0.22f, 0.55f, 0.22f},
                 {0.1f, 0.6f, 0.1f}},
                {"Model/Linstock",
                 P::LocalPosition,
                 {-0.1f, 0.86f, -0.1f},
                 {-0.08f, 1.3f, -0.08f},
                 {-0.08f, 1.3f, -0.08f}},
                {"Model/Linstock",
                 P::LocalRotation,
                 {0, kFaceCamera, 10},
                 {0, kFaceCamera, -160},
                 {0, kFaceCamera, -150}},
                {"Model/Linstock/Match", P::LocalScale, glm::vec3(0.07f), glm::vec3(0.16f),
                 glm::vec3(0.22f)},
            }};
}

// The order matters: Configure casts an entry's index to ENEMY_CATEGORY, so each look has to stand
// at the position of its own category's value.
const std::vector<EnemyLook>& Looks() {
    // Built on the first call and never changed afterwards, so references to its entries stay
    // valid for the templates that keep them.
    static const std::vector<EnemyLook> looks{ArcherLook(), BulkyLook(), CannonLook()};
    return looks;
}

// Idle, the wind-up (its natural length is m_fReadyAnimSpeed; "readySpeed" stretches it over
// the wind-up) and the attack, whose event releases the shot.
std::shared_ptr<const AnimatorController> EnemyController(const EnemyLook& look) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(look.name) + "_Controller";
    controller->AddTrigger("ready").AddTrigger("attack").AddTrigger("idle").AddFloat("readySpeed",
                                                                                     1.0f);
    // Idle gets one key per track, so it simply holds the resting pose.
    AnimationClip idle("idle", 1.0f, true);
    AnimationClip ready("ready", look.settings.readyAnimSpeed, false);
    AnimationClip attack("attack", kAttackClipSeconds, false);
    for (const PoseTrack& track : look.pose) {
        idle.AddKey(track.path, track.property, 0.0f, track.rest);
        ready.AddKey(track.path, track.property, 0.0f, track.rest);
        ready.AddKey(track.path, track.property, look.settings.readyAnimSpeed, track.ready);
        // The attack starts from the pose the wind-up ends in, so a completed wind-up passes into
        // it without a jump.
        attack.AddKey(track.path, track.property, 0.0f, track.ready);
        attack.AddKey(track.path, track.property, EnemyData::kReleaseSeconds, track.fired);
        attack.AddKey(track.path, track.property, kAttackClipSeconds, track.rest);
    }
    controller->AddState("idle", idle);
    // Shares its time with the fired keys, so the shot leaves exactly when the pose reaches them.
    // Moving one without the other would separate the projectile from the motion.
    attack.AddEvent(EnemyData::kReleaseSeconds, "Fire");
    controller->AddState("ready", ready).speedParameter = "readySpeed";
    controller->AddState("attack", attack);
    // Exit time 1 is the end of the clip, where the last keys are the resting pose that idle
    // holds.
    controller->AddTransition("attack", "idle").AtExitTime(1.0f);
    // Ready has no exit of its own: once wound up, the enemy stays in it until a trigger is set.
    controller->AddAnyStateTransition("ready").OnTrigger("ready");
    controller->AddAnyStateTransition("attack").OnTrigger("attack");
    controller->AddAnyStateTransition("idle").OnTrigger("idle");
    return controller;
}

GameObject* BuildEnemy(const EnemyLook& look, ENEMY_CATEGORY kind, Transform* parent) {
    GameObject* root = GameObject::Create(look.name, parent);
    auto& enemy = root->AddComponent<Enemy>();
    GameObject* model = Child(*root, "Model", glm::vec3(0));
    look.build(*model);
    // Under the model, so the head leans with the body's pose; the anchors below hang from the
    // root and do not follow the model's tracks.
    GameObject* head = Child(*model, "Head", look.headAt);
    Draw(*head, "sphere", "enemy_skin");
    head->GetTransform().SetLocalScale(glm::vec3(look.headSize));
    DressHead(*head, kind);
    enemy.m_headMesh = head;
    enemy.m_headAnchor = Child(*root, "HeadAnchor", look.headAt);
    enemy.m_handAnchor = Child(*root, "HandAnchor", look.settings.handAt);
    // The size is printed with six decimals, 0.3 giving "0.300000", so the name separates any
    // sizes that differ visibly.
    const float headSize = look.headSize;
    // Named by kind and size: the pool keeps heads, and hands out only the same head.
    enemy.m_tmpl_head = ObjectTemplate{
        "EnemyHead " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(headSize),
        [kind, headSize](Transform* p) { return LooseHead(p, kind, headSize); }};
    enemy.m_fProjectileSpeed = look.settings.projectileSpeed;
    enemy.m_fReadyAnimSpeed = look.settings.readyAnimSpeed;
    enemy.m_deathXRotation = -80.0f;
    enemy.m_tmpl_Projectile = ProjectileTemplates::For(kind);
    // Added once the model is complete, so every piece named by a track already exists. Each enemy
    // gets a controller of its own.
    root->AddComponent<Animator>(EnemyController(look));
    root->AddComponent<HitFlash>();
    return root;
}

}  // namespace

void EnemyTemplates::Configure(EnemyFactory& factory) {
    EnemyArt::Register();
    ProjectileTemplates::RegisterLooks();
    // Stops at the shorter of the two lists: factory slots beyond the last look keep what they
    // had.
    for (std::size_t k = 0; k < factory.m_tmpl_enemy.size() && k < Looks().size(); ++k) {
        const EnemyLook& look = Looks()[k];
        const auto kind = static_cast<ENEMY_CATEGORY>(k);
        // Holds the look by reference, which is sound because the table is static; the kind is
        // copied, as it is local to this loop.
        factory.m_tmpl_enemy[k] = ObjectTemplate{
            look.name, [&look, kind](Transform* parent) { return BuildEnemy(look, kind, parent); }};
    }
}

}  // namespace sc
