/*
 * Builds the missiles of the three enemy kinds as object templates. For folds the category to a
 * known one, registers the meshes and materials, and returns a name with a builder that assembles
 * one missile under a given parent. The root carries the collider, the rigidbody and the
 * Projectile component, while the tip, two trails and the visible model are children. The
 * category's integer value indexes both the settings and the trail table, so their rows must stay
 * in the enum's order.
 */
#include "scenes/projectile_templates.h"

#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/trail_renderer.h"
#include "engine/core/game_object.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_primitives.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "gameplay/projectile.h"
#include "scenes/art_objects.h"
#include "scenes/mesh_parts.h"

namespace sc {

namespace {

// One full turn of the barrel; the tumble clip's keys fall at quarters of it, 0.15 s apart.
constexpr float kTumbleSeconds = 0.6f;

struct TrailLook {
    // Sideways offset of each trail from the flight line: one sits at plus and one at minus this
    // value, so the arrow's streaks run 0.1 apart.
    float spread;
    float width;
    glm::vec4 colour;
};

constexpr TrailLook kTrails[3] = {
    {0.05f, 0.05f, {1.0f, 1.0f, 1.0f, 0.7f}},
    {0.12f, 0.14f, {0.85f, 0.72f, 0.5f, 0.5f}},
    {0.08f, 0.2f, {1.0f, 0.45f, 0.12f, 0.75f}},
};

// Only the ball's knock-back of 3.5 reaches the stun level of 3. Each tipZ should stay at or just
// ahead of the collider's front when sizes change: 0.4 against a radius of 0.35 for the barrel,
// 0.3 against 0.28 for the ball.
constexpr ProjectileTemplates::Settings kSettings[3] = {
    {"Projectile_Arrow", true, 1.0f, 0.2f, 0.45f},
    {"Projectile_Barrel", false, 2.0f, 2.0f, 0.4f},
    {"Projectile_Cannonball", false, 3.5f, 4.0f, 0.3f},
};

using ArtObjects::Child;
using ArtObjects::Piece;
using MeshParts::Place;

// The arrow flies along +z: a shaft the length of its collider, thick enough to read at
// phone size, an iron head ending at the tip and three feathers at the back.
Mesh ArrowShaft() {
    Mesh m;
    m.Append(MeshPrimitives::Cylinder(8), Place({0, 0, -0.04f}, {0.05f, 0.74f, 0.05f}, {90, 0, 0}));
    return m;
}

// With a cone and cylinder one unit long, the head spans z 0.30 to 0.46 and the shaft ends at
// 0.33, so they overlap and leave no gap.
Mesh ArrowHead() {
    Mesh m;
    m.Append(MeshPrimitives::Cone(4), Place({0, 0, 0.38f}, {0.13f, 0.16f, 0.13f}, {90, 0, 0}));
    return m;
}

Mesh ArrowFletching() {
    Mesh m;
    // Each box passes through the shaft and sticks out on both sides, so turns of 0, 60 and 120
    // degrees are enough to spread the feathers all round.
    for (int k = 0; k < 3; ++k)
        m.Append(MeshPrimitives::Box(), Place({0, 0, -0.34f}, {0.16f, 0.02f, 0.18f},
                                              {0, 0, 60.0f * static_cast<float>(k)}));
    return m;
}

// Along y, fitting the unit cylinder: staves that swell at the middle and a darker lid.
Mesh BarrelBody() {
    Mesh m;
    m.Append(MeshPrimitives::Cylinder(16), Place({0, 0, 0}, {0.86f, 1.0f, 0.86f}));
    // Wider but only 0.62 as tall, so the narrower cylinder still shows at both ends.
    m.Append(MeshPrimitives::Cylinder(16), Place({0, 0, 0}, {1.0f, 0.62f, 1.0f}));
    return m;
}

// Iron hoops standing proud of the staves, near each end and either side of the belly.
Mesh BarrelHoops() {
    Mesh m;
    for (float y : {-0.42f, -0.22f, 0.22f, 0.42f}) {
        // The hoops at 0.42 sit on the narrow ends (0.86 wide) and those at 0.22 on the belly (1.0
        // wide), so each needs its own ring size. If the staves change, change these too or the
        // hoops sink into the wood.
        const float r = std::abs(y) > 0.3f ? 0.93f : 1.08f;
        m.Append(MeshPrimitives::Torus(18, 6), Place({0, y, 0}, {r * 1.02f, 0.4f, r * 1.02f}));
    }
    return m;
}

// A small bright spot towards the light, so that the dark ball stays round against a night
// sky or a dark wall.
Mesh BallGlint() {
    Mesh m;
    m.Append(MeshPrimitives::Sphere(8, 4), Place({-0.14f, 0.14f, -0.16f}, glm::vec3(0.13f)));
    return m;
}

void AddTrail(GameObject& root, const char* name, const glm::vec3& local, float width,
              const glm::vec4& colour) {
    auto& trail = Child(root, name, local)->AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = width;
    trail.endWidth = 0.0f;
    trail.startColor = colour;
    // The tail keeps the same red, green and blue and loses only its alpha, so the streak fades
    // without shifting in hue.
    trail.endColor = {colour.x, colour.y, colour.z, 0.0f};
}

// The barrel turns end over end about the axis across its flight while it flies.
std::shared_ptr<const AnimatorController> TumbleController() {
    // Built on first use and shared by every barrel; it is handed out as const because a change
    // would show on all of them.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Projectile_Barrel_Tumble";
        AnimationClip tumble("tumble", kTumbleSeconds, true);
        // Five keys at 0, 90, 180, 270 and 360 degrees: the last pose equals the first, so the
        // loop has no jump, and the quarter steps leave no doubt about the direction of turn. The
        // 90 in z repeats the model's resting roll, which keeps the barrel on its side.
        for (int k = 0; k <= 4; ++k)
            tumble.AddRotationKey("", kTumbleSeconds * static_cast<float>(k) / 4.0f,
                                  {0.0f, 90.0f * static_cast<float>(k), 90.0f});
        c->AddState("tumble", tumble);
        return c;
    }();
    return controller;
}

// The look hangs on a child of its own, so its scale and the barrel's tumble leave the root, the
// tip, the trails and the collider untouched.
void AddModel(GameObject& root, ENEMY_CATEGORY category) {
    GameObject* model = Child(root, "Model", glm::vec3(0.0f));
    switch (category) {
        case ENEMY_CATEGORY::BULKY:
            model->AddComponent<MeshRenderer>("projectile_barrel", "projectile_barrel");
            model->GetTransform().SetLocalScale({0.6f, 0.7f, 0.6f});
            model->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
            Piece(*model, "Hoops", "projectile_barrel_hoops", "projectile_hoop");
            model->AddComponent<Animator>(TumbleController());
            break;
        case ENEMY_CATEGORY::CANNON:
            model->AddComponent<MeshRenderer>("sphere", "projectile_ball");
            model->GetTransform().SetLocalScale(glm::vec3(0.55f));
            Piece(*model, "Glint", "projectile_ball_glint", "projectile_ball_glint");
            break;
        default:
            model->AddComponent<MeshRenderer>("projectile_arrow_shaft", "projectile_arrow");
            Piece(*model, "Head", "projectile_arrow_head", "projectile_arrow_head");
            Piece(*model, "Fletching", "projectile_arrow_fletching", "projectile_fletching");
            break;
    }
}

// The arrow's capsule lies along the flight, and its height of 0.9 is twice the arrow's tipZ. The
// others get a sphere, which keeps the same outline however the barrel is turned.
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

// Children in the order of `ProjectileChildren`: tip, then the two trails.
GameObject* Build(ENEMY_CATEGORY category, Transform* parent) {
    const auto& s = ProjectileTemplates::SettingsFor(category);
    GameObject* root = GameObject::Create(s.name, parent);
    // Tip and trails are created before the model because they are looked up by child position;
    // anything new belongs after them.
    Child(*root, "Tip", {0.0f, 0.0f, s.tipZ});
    // The arrow draws two thin white streaks, the barrel dust, the ball a streak of its glow.
    const TrailLook& trail = kTrails[static_cast<int>(category)];
    AddTrail(*root, "TrailA", {trail.spread, 0.0f, 0.0f}, trail.width, trail.colour);
    AddTrail(*root, "TrailB", {-trail.spread, 0.0f, 0.0f}, trail.width, trail.colour);
    AddModel(*root, category);
    AddCollider(*root, category);
    auto& body = root->AddComponent<Rigidbody>();
    body.SetMass(s.mass);
    body.SetUseGravity(false);
    // Continuous detection keeps a fast missile from passing through a thin collider between two
    // physics steps.
    body.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    auto& projectile = root->AddComponent<Projectile>();
    projectile.m_bIsSticky = s.sticky;
    projectile.m_fKnockBack = s.knockBack;
    return root;
}

}  // namespace

const ProjectileTemplates::Settings& ProjectileTemplates::SettingsFor(ENEMY_CATEGORY category) {
    // A value outside 0 to 2, such as 5 or -1, gets the arrow's row.
    const int k = static_cast<int>(category);
    return kSettings[k >= 0 && k < 3 ? k : 0];
}

void ProjectileTemplates::RegisterLooks() {
    // One name stands for all six meshes, since they are registered together; a new mesh belongs
    // inside this block. The materials below are set again on every call.
    if (!MeshLibrary::Has("projectile_arrow_shaft")) {
        MeshLibrary::Register("projectile_arrow_shaft", ArrowShaft);
        MeshLibrary::Register("projectile_arrow_head", ArrowHead);
        MeshLibrary::Register("projectile_arrow_fletching", ArrowFletching);
        MeshLibrary::Register("projectile_barrel", BarrelBody);
        MeshLibrary::Register("projectile_barrel_hoops", BarrelHoops);
        MeshLibrary::Register("projectile_ball_glint", BallGlint);
    }
    MaterialLibrary::Set("projectile_arrow", {{0.6f, 0.44f, 0.24f}, {0.28f, 0.19f, 0.09f}, {}, 1});
    MaterialLibrary::Set("projectile_arrow_head",
                         {{0.85f, 0.87f, 0.92f}, {0.35f, 0.36f, 0.4f}, {0.08f, 0.08f, 0.1f}, 1});
    MaterialLibrary::Set("projectile_fletching",
                         {{0.95f, 0.2f, 0.14f}, {0.5f, 0.08f, 0.05f}, {0.12f, 0.0f, 0.0f}, 1});
    MaterialLibrary::Set("projectile_barrel",
                         {{0.66f, 0.42f, 0.18f}, {0.34f, 0.19f, 0.07f}, {}, 1});
    MaterialLibrary::Set("projectile_hoop", {{0.3f, 0.3f, 0.34f}, {0.1f, 0.1f, 0.12f}, {}, 1});
    // Red-hot iron: black balls vanished against the night towers; the glow reads on day,
    // sunset and night stone alike.
    MaterialLibrary::Set("projectile_ball",
                         {{0.62f, 0.22f, 0.1f}, {0.22f, 0.06f, 0.03f}, {0.85f, 0.3f, 0.06f}, 1});
    MaterialLibrary::Set("projectile_ball_glint",
                         {{0.8f, 0.82f, 0.88f}, {0.5f, 0.5f, 0.55f}, {0.25f, 0.25f, 0.28f}, 1});
}

ObjectTemplate ProjectileTemplates::For(ENEMY_CATEGORY category) {
    RegisterLooks();
    const int k = static_cast<int>(category);
    // Folded once here, so that the name and the builder agree and Build can index the trail table
    // without a check of its own. The builder captures the result by value and does not depend on
    // the caller's variable.
    const ENEMY_CATEGORY kind = k >= 0 && k < 3 ? category : ENEMY_CATEGORY::ARCHER;
    return ObjectTemplate{SettingsFor(kind).name,
                          [kind](Transform* parent) { return Build(kind, parent); }};
}

}  // namespace sc
