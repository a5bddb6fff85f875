#include "scenes/projectile_templates.h"

#include "engine/anim/trail_renderer.h"
#include "engine/core/game_object.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/projectile.h"

namespace sc {

namespace {

constexpr ProjectileTemplates::Settings kSettings[3] = {
    {"Projectile_Arrow", true, 1.0f, 0.2f, 0.45f},
    {"Projectile_Barrel", false, 2.0f, 2.0f, 0.4f},
    {"Projectile_Cannonball", false, 3.5f, 4.0f, 0.3f},
};

void RegisterMaterials() {
    MaterialLibrary::Set("projectile_arrow", {{0.55f, 0.40f, 0.22f}, {0.25f, 0.17f, 0.08f}, {}, 1});
    MaterialLibrary::Set("projectile_barrel",
                         {{0.62f, 0.40f, 0.18f}, {0.32f, 0.18f, 0.07f}, {}, 1});
    MaterialLibrary::Set("projectile_ball", {{0.18f, 0.18f, 0.20f}, {0.06f, 0.06f, 0.08f}, {}, 1});
}

GameObject* Child(GameObject& parent, const char* name, const glm::vec3& local) {
    GameObject* child = GameObject::Create(name, &parent.GetTransform());
    child->GetTransform().SetLocalPosition(local);
    return child;
}

void AddTrail(GameObject& root, const char* name, const glm::vec3& local, float width) {
    auto& trail = Child(root, name, local)->AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = width;
    trail.endWidth = 0.0f;
    trail.startColor = {1.0f, 1.0f, 1.0f, 0.6f};
    trail.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
}

void AddModel(GameObject& root, ENEMY_CATEGORY category) {
    GameObject* model = Child(root, "Model", glm::vec3(0.0f));
    switch (category) {
        case ENEMY_CATEGORY::BULKY:
            model->AddComponent<MeshRenderer>("cylinder", "projectile_barrel");
            model->GetTransform().SetLocalScale({0.6f, 0.7f, 0.6f});
            model->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            break;
        case ENEMY_CATEGORY::CANNON:
            model->AddComponent<MeshRenderer>("sphere", "projectile_ball");
            model->GetTransform().SetLocalScale(glm::vec3(0.55f));
            break;
        default:
            model->AddComponent<MeshRenderer>("cylinder", "projectile_arrow");
            model->GetTransform().SetLocalScale({0.05f, 0.9f, 0.05f});
            model->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            break;
    }
}

void AddCollider(GameObject& root, ENEMY_CATEGORY category) {
    if (category == ENEMY_CATEGORY::ARCHER) {
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.05f);
        capsule.SetHeight(0.9f);
        capsule.SetDirection(CapsuleCollider::Direction::Z);
    } else {
        root.AddComponent<SphereCollider>().SetRadius(category == ENEMY_CATEGORY::CANNON ? 0.28f
                                                                                         : 0.35f);
    }
}

// Child order is what the projectile relies on: tip, then the two trails.
GameObject* Build(ENEMY_CATEGORY category, Transform* parent) {
    const auto& s = ProjectileTemplates::SettingsFor(category);
    GameObject* root = GameObject::Create(s.name, parent);
    Child(*root, "Tip", {0.0f, 0.0f, s.tipZ});
    const float width = category == ENEMY_CATEGORY::ARCHER ? 0.04f : 0.12f;
    AddTrail(*root, "TrailA", {0.05f, 0.0f, 0.0f}, width);
    AddTrail(*root, "TrailB", {-0.05f, 0.0f, 0.0f}, width);
    AddModel(*root, category);
    AddCollider(*root, category);
    auto& body = root->AddComponent<Rigidbody>();
    body.SetMass(s.mass);
    body.SetUseGravity(false);
    body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto& projectile = root->AddComponent<Projectile>();
    projectile.m_bIsSticky = s.sticky;
    projectile.m_fKnockBack = s.knockBack;
    return root;
}

}  // namespace

const ProjectileTemplates::Settings& ProjectileTemplates::SettingsFor(ENEMY_CATEGORY category) {
    const int k = static_cast<int>(category);
    return kSettings[k >= 0 && k < 3 ? k : 0];
}

ObjectTemplate ProjectileTemplates::For(ENEMY_CATEGORY category) {
    RegisterMaterials();
    const int k = static_cast<int>(category);
    const ENEMY_CATEGORY kind = k >= 0 && k < 3 ? category : ENEMY_CATEGORY::ARCHER;
    return ObjectTemplate{SettingsFor(kind).name,
                          [kind](Transform* parent) { return Build(kind, parent); }};
}

}  // namespace sc
