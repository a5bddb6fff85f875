#include "scenes/enemy_art.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_primitives.h"
#include "gameplay/hit_flash.h"
#include "scenes/mesh_parts.h"

namespace sc {

namespace {

using MeshParts::Add;
using MeshParts::Place;

// A rod of `thickness` from `a` to `b` in the xy plane.
void AddRod(Mesh& into, const Mesh& rod, glm::vec2 a, glm::vec2 b, float thickness, float z = 0) {
    const glm::vec2 d = b - a;
    const float angle = glm::degrees(std::atan2(d.y, d.x)) - 90.0f;
    const glm::vec2 mid = (a + b) * 0.5f;
    // A little longer than the gap, so that the rods of a curve overlap at their joints.
    Add(into, rod, {mid.x, mid.y, z}, {thickness, glm::length(d) * 1.3f + thickness, thickness},
        {0, 0, angle});
}

// Two legs with boots, 0.55 high, for a body whose hips are at that height.
Mesh Legs() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.25f);
    for (float sx : {-1.0f, 1.0f}) {
        Add(m, bevel, {sx * 0.09f, 0.34f, 0}, {0.13f, 0.42f, 0.14f});
        Add(m, bevel, {sx * 0.09f, 0.07f, 0.03f}, {0.15f, 0.14f, 0.22f});
    }
    return m;
}

Mesh ArcherBody() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.2f);
    Add(m, bevel, {0, 0.98f, 0}, {0.32f, 0.44f, 0.2f});
    // The tunic flares into a skirt, which with the slim chest gives the archer his taper.
    Add(m, MeshPrimitives::Cone(12), {0, 0.72f, 0}, {0.44f, 0.42f, 0.32f});
    // The drawing arm, bent up to the chest where the string is pulled to.
    Add(m, bevel, {-0.2f, 1.0f, 0.04f}, {0.09f, 0.3f, 0.1f}, {-30, 0, 10});
    Add(m, bevel, {-0.13f, 1.02f, 0.14f}, {0.08f, 0.08f, 0.22f}, {0, -35, 0});
    return m;
}

// In head units (the head is a unit sphere): a hood drawn over the crown with its point
// falling behind, and a short mantle on the shoulders.
Mesh ArcherHood() {
    Mesh m;
    const Mesh sphere = MeshPrimitives::Sphere(16, 8);
    Add(m, sphere, {0, 0.08f, -0.16f}, {1.18f, 1.16f, 1.1f});
    Add(m, MeshPrimitives::Cone(12), {0, 0.42f, -0.5f}, {0.55f, 0.75f, 0.5f}, {-60, 0, 0});
    Add(m, MeshPrimitives::Cone(16), {0, -0.62f, -0.05f}, {1.6f, 0.45f, 1.3f});
    return m;
}

Mesh ArcherQuiver() {
    Mesh m;
    const Mesh cylinder = MeshPrimitives::Cylinder(12);
    Add(m, cylinder, {0.06f, 1.08f, -0.15f}, {0.14f, 0.52f, 0.14f}, {0, 0, -20});
    Add(m, MeshPrimitives::Box(), {0, 1.0f, 0}, {0.34f, 0.05f, 0.23f}, {0, 0, 35});
    return m;
}

// The red feathers of the arrows standing in the quiver.
Mesh ArcherFletching() {
    Mesh m;
    const Mesh box = MeshPrimitives::Box();
    for (int k = 0; k < 3; ++k) {
        const float dx = 0.04f * static_cast<float>(k - 1);
        Add(m, box, {0.16f + dx, 1.4f + 0.02f * k, -0.15f + dx}, {0.05f, 0.14f, 0.02f},
            {0, 0, -20});
    }
    return m;
}

// The bow arm along +x, with a leather bracer near the hand.
Mesh ArcherArm() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.25f);
    Add(m, bevel, {0.18f, 0, 0}, {0.38f, 0.1f, 0.1f});
    Add(m, MeshPrimitives::Sphere(10, 5), {0.0f, 0, 0}, {0.14f, 0.14f, 0.14f});
    return m;
}

// A thick recurved stave: an arc through the grip, bending back towards the string at its ends.
Mesh ArcherBow() {
    Mesh m;
    const Mesh rod = MeshPrimitives::Box();
    const float radius = 0.5f;
    const glm::vec2 centre{EnemyArt::kBowGripX - radius, 0.0f};
    const float reach = std::asin(EnemyArt::kBowTipY / radius);
    constexpr int kSegments = 8;
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = -reach + 2.0f * reach * static_cast<float>(k) / kSegments;
        const float a1 = -reach + 2.0f * reach * static_cast<float>(k + 1) / kSegments;
        const float mid = std::abs((a0 + a1) * 0.5f) / reach;
        AddRod(m, rod, centre + radius * glm::vec2(std::cos(a0), std::sin(a0)),
               centre + radius * glm::vec2(std::cos(a1), std::sin(a1)), 0.075f - 0.03f * mid);
    }
    Add(m, MeshPrimitives::Box(), {EnemyArt::kBowGripX, 0, 0}, {0.1f, 0.14f, 0.1f});
    return m;
}

// One half of the string, hanging from a tip of the bow down to the nock.
Mesh BowString() {
    Mesh m;
    Add(m, MeshPrimitives::Box(), {0, -EnemyArt::kBowTipY * 0.5f, 0},
        {0.022f, EnemyArt::kBowTipY, 0.022f});
    return m;
}

// The nocked arrow along +x from the nock, broadhead first.
Mesh NockedArrow() {
    Mesh m;
    Add(m, MeshPrimitives::Box(), {0.34f, 0, 0}, {0.68f, 0.03f, 0.03f});
    Add(m, MeshPrimitives::Cone(4), {0.74f, 0, 0}, {0.09f, 0.14f, 0.03f}, {0, 0, -90});
    for (float sy : {-1.0f, 1.0f})
        Add(m, MeshPrimitives::Box(), {0.06f, sy * 0.035f, 0}, {0.12f, 0.04f, 0.015f},
            {0, 0, sy * 12.0f});
    return m;
}

Mesh BulkyBody() {
    Mesh m;
    const Mesh sphere = MeshPrimitives::Sphere(18, 10);
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.25f);
    // A round belly under a broad chest and huge shoulders: the widest shape on any tower.
    Add(m, sphere, {0, 0.86f, 0.04f}, {0.92f, 0.78f, 0.74f});
    Add(m, bevel, {0, 1.3f, 0}, {0.98f, 0.46f, 0.6f});
    for (float sx : {-1.0f, 1.0f}) Add(m, sphere, {sx * 0.5f, 1.42f, 0}, {0.38f, 0.34f, 0.4f});
    return m;
}

Mesh BulkyBelt() {
    Mesh m;
    Add(m, MeshPrimitives::Cylinder(18), {0, 0.66f, 0.04f}, {0.86f, 0.12f, 0.7f});
    Add(m, MeshPrimitives::Box(), {0, 0.66f, 0.4f}, {0.18f, 0.14f, 0.06f});
    return m;
}

// In head units: an iron cap with a rim and a nose guard.
Mesh BulkyCap() {
    Mesh m;
    Add(m, MeshPrimitives::Sphere(16, 8), {0, 0.2f, 0}, {1.08f, 0.85f, 1.08f});
    Add(m, MeshPrimitives::Cylinder(16), {0, 0.08f, 0}, {1.16f, 0.1f, 1.16f});
    Add(m, MeshPrimitives::Box(), {0, -0.05f, 0.52f}, {0.12f, 0.35f, 0.08f});
    return m;
}

Mesh BulkyBeard() {
    Mesh m;
    Add(m, MeshPrimitives::BevelledBox({1, 1, 1}, 0.3f), {0, -0.38f, 0.3f}, {0.8f, 0.55f, 0.45f});
    return m;
}

// Both arms raised from the shoulders (the pivot) to hands that grip a barrel overhead.
Mesh BulkyArms() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.3f);
    for (float sx : {-1.0f, 1.0f}) {
        Add(m, bevel, {sx * 0.48f, 0.3f, 0}, {0.24f, 0.62f, 0.24f}, {0, 0, sx * 8.0f});
        Add(m, MeshPrimitives::Sphere(10, 5), {sx * 0.42f, 0.66f, 0}, glm::vec3(0.22f));
    }
    return m;
}

Mesh CannonBody() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.2f);
    Add(m, bevel, {0, 1.0f, 0}, {0.4f, 0.46f, 0.28f});
    Add(m, MeshPrimitives::Cone(12), {0, 0.74f, 0}, {0.5f, 0.44f, 0.38f});
    for (float sx : {-1.0f, 1.0f})
        Add(m, bevel, {sx * 0.24f, 0.96f, 0.02f}, {0.11f, 0.36f, 0.12f}, {0, 0, sx * 10.0f});
    // Crossed bandoliers of powder bags.
    Add(m, MeshPrimitives::Box(), {0, 1.02f, 0.14f}, {0.46f, 0.06f, 0.03f}, {0, 0, 35});
    return m;
}

// In head units: a black tricorn, brim wide and the crown low.
Mesh CannonHat() {
    Mesh m;
    Add(m, MeshPrimitives::Cylinder(3), {0, 0.3f, 0}, {1.7f, 0.14f, 1.7f}, {0, 60, 0});
    Add(m, MeshPrimitives::Cylinder(16), {0, 0.45f, 0}, {0.95f, 0.35f, 0.95f});
    return m;
}

// In the carriage's frame: the barrel lies along +x over two cheeks on an axle.
Mesh CannonCarriage() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.15f);
    for (float sz : {-1.0f, 1.0f})
        Add(m, bevel, {-0.05f, 0.36f, sz * 0.17f}, {0.78f, 0.26f, 0.07f}, {0, 0, 8});
    Add(m, MeshPrimitives::Cylinder(10), {0.08f, 0.24f, 0}, {0.08f, 0.46f, 0.08f}, {90, 0, 0});
    Add(m, bevel, {-0.45f, 0.14f, 0}, {0.3f, 0.12f, 0.36f});
    return m;
}

Mesh CannonWheels() {
    Mesh m;
    const Mesh cylinder = MeshPrimitives::Cylinder(16);
    const Mesh box = MeshPrimitives::Box();
    for (float sz : {-1.0f, 1.0f}) {
        Add(m, cylinder, {0.08f, 0.24f, sz * 0.24f}, {0.48f, 0.06f, 0.48f}, {90, 0, 0});
        // Spokes stand proud of the wheel so that it reads as a wheel and not a disc.
        for (int k = 0; k < 3; ++k)
            Add(m, box, {0.08f, 0.24f, sz * 0.28f}, {0.05f, 0.44f, 0.03f},
                {0, 0, 60.0f * static_cast<float>(k)});
    }
    return m;
}

// Along +x from the trunnions: the breech and its knob behind, reinforcing rings, a swelled
// muzzle in front.
Mesh CannonBarrel() {
    Mesh m;
    const Mesh cylinder = MeshPrimitives::Cylinder(18);
    Add(m, cylinder, {0.2f, 0, 0}, {0.3f, 0.9f, 0.3f}, {0, 0, -90});
    Add(m, MeshPrimitives::Cone(18), {0.3f, 0, 0}, {0.36f, 0.7f, 0.36f}, {0, 0, 90});
    Add(m, MeshPrimitives::Sphere(16, 8), {-0.25f, 0, 0}, {0.36f, 0.36f, 0.36f});
    Add(m, MeshPrimitives::Sphere(8, 4), {-0.46f, 0, 0}, glm::vec3(0.1f));
    for (float x : {-0.08f, 0.62f}) Add(m, cylinder, {x, 0, 0}, {0.38f, 0.07f, 0.38f}, {0, 0, -90});
    Add(m, cylinder, {0.0f, 0, 0}, {0.08f, 0.5f, 0.08f}, {90, 0, 0});
    return m;
}

// The pole that holds the slow match, standing up from the gunner's hand.
Mesh Linstock() {
    Mesh m;
    Add(m, MeshPrimitives::Cylinder(8), {0, 0.35f, 0}, {0.04f, 0.8f, 0.04f});
    Add(m, MeshPrimitives::Box(), {0.04f, 0.76f, 0}, {0.1f, 0.03f, 0.03f});
    return m;
}

void RegisterMeshes() {
    MeshLibrary::Register("enemy_legs", Legs);
    MeshLibrary::Register("enemy_archer_body", ArcherBody);
    MeshLibrary::Register("enemy_archer_hood", ArcherHood);
    MeshLibrary::Register("enemy_archer_quiver", ArcherQuiver);
    MeshLibrary::Register("enemy_archer_fletching", ArcherFletching);
    MeshLibrary::Register("enemy_archer_arm", ArcherArm);
    MeshLibrary::Register("enemy_archer_bow", ArcherBow);
    MeshLibrary::Register("enemy_archer_string", BowString);
    MeshLibrary::Register("enemy_archer_arrow", NockedArrow);
    MeshLibrary::Register("enemy_bulky_body", BulkyBody);
    MeshLibrary::Register("enemy_bulky_belt", BulkyBelt);
    MeshLibrary::Register("enemy_bulky_cap", BulkyCap);
    MeshLibrary::Register("enemy_bulky_beard", BulkyBeard);
    MeshLibrary::Register("enemy_bulky_arms", BulkyArms);
    MeshLibrary::Register("enemy_cannon_body", CannonBody);
    MeshLibrary::Register("enemy_cannon_hat", CannonHat);
    MeshLibrary::Register("enemy_cannon_carriage", CannonCarriage);
    MeshLibrary::Register("enemy_cannon_wheels", CannonWheels);
    MeshLibrary::Register("enemy_cannon_barrel", CannonBarrel);
    MeshLibrary::Register("enemy_cannon_linstock", Linstock);
}

Material Colour(const glm::vec3& base, float shade = 0.45f, const glm::vec3& emissive = {}) {
    return {base, base * shade, emissive, 1.0f};
}

void RegisterMaterials() {
    // Each kind wears one strong colour that neither sky nor any castle design has: the
    // archer green, the bulky one rust red, the cannoneer navy beside black iron.
    MaterialLibrary::Set("enemy_archer", Colour({0.24f, 0.58f, 0.22f}));
    MaterialLibrary::Set("enemy_archer_hood", Colour({0.14f, 0.36f, 0.16f}, 0.4f));
    MaterialLibrary::Set("enemy_bulky", Colour({0.72f, 0.26f, 0.14f}));
    MaterialLibrary::Set("enemy_cannon", Colour({0.2f, 0.28f, 0.6f}));
    MaterialLibrary::Set("enemy_skin", Colour({0.95f, 0.76f, 0.6f}, 0.58f));
    MaterialLibrary::Set("enemy_weapon", Colour({0.4f, 0.28f, 0.16f}));
    MaterialLibrary::Set("enemy_leather", Colour({0.4f, 0.24f, 0.12f}));
    MaterialLibrary::Set("enemy_cloth_dark", Colour({0.22f, 0.2f, 0.22f}, 0.5f));
    MaterialLibrary::Set("enemy_bow", Colour({0.62f, 0.4f, 0.16f}));
    MaterialLibrary::Set("enemy_string", Colour({0.95f, 0.93f, 0.85f}, 0.7f));
    MaterialLibrary::Set("enemy_feather", Colour({0.92f, 0.18f, 0.12f}, 0.5f, {0.1f, 0, 0}));
    MaterialLibrary::Set("enemy_iron", Colour({0.52f, 0.54f, 0.6f}, 0.4f));
    MaterialLibrary::Set("enemy_hair", Colour({0.36f, 0.2f, 0.1f}));
    MaterialLibrary::Set("enemy_hat", Colour({0.12f, 0.12f, 0.14f}, 0.5f));
    MaterialLibrary::Set("enemy_wood", Colour({0.55f, 0.34f, 0.16f}));
    MaterialLibrary::Set("enemy_wood_dark", Colour({0.34f, 0.2f, 0.1f}));
    MaterialLibrary::Set("enemy_cannon_iron", Colour({0.26f, 0.27f, 0.3f}, 0.3f));
    MaterialLibrary::Set("enemy_match", Colour({1.0f, 0.6f, 0.2f}, 0.8f, {0.9f, 0.4f, 0.05f}));
    // The struck enemy's moment of light: warm white, lit from within so no side stays dark.
    MaterialLibrary::Set(HitFlash::kDefaultMaterial,
                         Colour({1.0f, 0.97f, 0.88f}, 0.9f, {0.9f, 0.85f, 0.7f}));
}

}  // namespace

void EnemyArt::Register() {
    RegisterMeshes();
    RegisterMaterials();
}

}  // namespace sc
