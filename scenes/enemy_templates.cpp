#include "scenes/enemy_templates.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_factory.h"
#include "scenes/projectile_templates.h"

namespace sc {

namespace {

struct EnemyLook {
    const char* name;
    const char* bodyMaterial;
    float bodyScale;  // the bulky one is broad
    const char* weaponMesh;
    glm::vec3 weaponScale;
    float projectileSpeed;
    float readyAnimSpeed;
};

constexpr EnemyLook kLooks[3] = {
    {"Enemy_Archer", "enemy_archer", 1.0f, "cylinder", {0.06f, 1.2f, 0.06f}, 10.0f, 1.0f},
    {"Enemy_Bulky", "enemy_bulky", 1.35f, "cylinder", {0.5f, 0.6f, 0.5f}, 8.0f, 1.2f},
    {"Enemy_Cannon", "enemy_cannon", 1.15f, "cylinder", {0.35f, 0.9f, 0.35f}, 7.0f, 1.5f},
};

// The shot leaves the hand this far into the attack, well inside the enemy's 0.5 s attack.
constexpr float kFireEventSeconds = 0.15f;
constexpr float kAttackClipSeconds = 0.4f;

void RegisterMaterials() {
    MaterialLibrary::Set("enemy_archer", {{0.25f, 0.55f, 0.25f}, {0.10f, 0.25f, 0.10f}, {}, 1});
    MaterialLibrary::Set("enemy_bulky", {{0.60f, 0.35f, 0.20f}, {0.30f, 0.15f, 0.08f}, {}, 1});
    MaterialLibrary::Set("enemy_cannon", {{0.30f, 0.30f, 0.35f}, {0.12f, 0.12f, 0.15f}, {}, 1});
    MaterialLibrary::Set("enemy_skin", {{0.95f, 0.78f, 0.62f}, {0.55f, 0.40f, 0.30f}, {}, 1});
    MaterialLibrary::Set("enemy_weapon", {{0.40f, 0.28f, 0.16f}, {0.18f, 0.12f, 0.06f}, {}, 1});
}

GameObject* Part(GameObject& parent, const char* name, const glm::vec3& local) {
    GameObject* child = GameObject::Create(name, &parent.GetTransform());
    child->GetTransform().SetLocalPosition(local);
    return child;
}

void Draw(GameObject& object, const char* mesh, const char* material, const glm::vec3& scale) {
    object.AddComponent<MeshRenderer>(mesh, material);
    object.GetTransform().SetLocalScale(scale);
}

GameObject* LooseHead(Transform* parent) {
    GameObject* head = GameObject::Create("EnemyHead", parent);
    Draw(*head, "sphere", "enemy_skin", glm::vec3(0.45f));
    head->AddComponent<SphereCollider>();
    head->AddComponent<Rigidbody>().SetMass(1.0f);
    return head;
}

// Idle, the wind-up (its natural length is m_fReadyAnimSpeed; "readySpeed" stretches it over
// the wind-up) and the attack, whose event releases the shot.
std::shared_ptr<const AnimatorController> EnemyController(const EnemyLook& look) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::string(look.name) + "_Controller";
    controller->AddTrigger("ready").AddTrigger("attack").AddTrigger("idle").AddFloat("readySpeed",
                                                                                     1.0f);
    AnimationClip idle("idle", 1.0f, true);
    idle.AddRotationKey("Model/Weapon", 0.0f, glm::vec3(0.0f));
    controller->AddState("idle", idle);
    AnimationClip ready("ready", look.readyAnimSpeed, false);
    ready.AddRotationKey("Model/Weapon", 0.0f, glm::vec3(0.0f));
    ready.AddRotationKey("Model/Weapon", look.readyAnimSpeed, {-35.0f, 0.0f, 0.0f});
    controller->AddState("ready", ready).speedParameter = "readySpeed";
    AnimationClip attack("attack", kAttackClipSeconds, false);
    attack.AddRotationKey("Model/Weapon", 0.0f, {-35.0f, 0.0f, 0.0f});
    attack.AddRotationKey("Model/Weapon", kFireEventSeconds, {25.0f, 0.0f, 0.0f});
    attack.AddRotationKey("Model/Weapon", kAttackClipSeconds, glm::vec3(0.0f));
    attack.AddEvent(kFireEventSeconds, "Fire");
    controller->AddState("attack", attack);
    controller->AddTransition("attack", "idle").AtExitTime(1.0f);
    controller->AddAnyStateTransition("ready").OnTrigger("ready");
    controller->AddAnyStateTransition("attack").OnTrigger("attack");
    controller->AddAnyStateTransition("idle").OnTrigger("idle");
    return controller;
}

GameObject* BuildEnemy(const EnemyLook& look, ENEMY_CATEGORY kind, Transform* parent) {
    GameObject* root = GameObject::Create(look.name, parent);
    auto& enemy = root->AddComponent<Enemy>();
    const float s = look.bodyScale;
    GameObject* model = Part(*root, "Model", glm::vec3(0));
    Draw(*Part(*model, "Body", {0, 0.55f * s, 0}), "capsule", look.bodyMaterial,
         {0.55f * s, 0.5f * s, 0.45f * s});
    GameObject* head = Part(*model, "Head", {0, 1.35f * s, 0});
    Draw(*head, "sphere", "enemy_skin", glm::vec3(0.45f));
    Draw(*Part(*model, "Weapon", {0.4f * s, 0.9f * s, -0.2f}), look.weaponMesh, "enemy_weapon",
         look.weaponScale);
    enemy.m_headMesh = head;
    enemy.m_headAnchor = Part(*root, "HeadAnchor", {0, 1.35f * s, 0});
    enemy.m_handAnchor = Part(*root, "HandAnchor", {0.4f * s, 0.95f * s, -0.35f});
    enemy.m_tmpl_head = ObjectTemplate{"EnemyHead", LooseHead};
    enemy.m_fProjectileSpeed = look.projectileSpeed;
    enemy.m_fReadyAnimSpeed = look.readyAnimSpeed;
    enemy.m_deathXRotation = -80.0f;
    enemy.m_tmpl_Projectile = ProjectileTemplates::For(kind);
    root->AddComponent<Animator>(EnemyController(look));
    return root;
}

}  // namespace

void EnemyTemplates::Configure(EnemyFactory& factory) {
    RegisterMaterials();
    for (std::size_t k = 0; k < factory.m_tmpl_enemy.size(); ++k) {
        const EnemyLook& look = kLooks[k];
        const auto kind = static_cast<ENEMY_CATEGORY>(k);
        factory.m_tmpl_enemy[k] = ObjectTemplate{
            look.name, [&look, kind](Transform* parent) { return BuildEnemy(look, kind, parent); }};
    }
}

}  // namespace sc
