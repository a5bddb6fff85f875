/*
 * Builds the knight's meshes in code by adding scaled, placed and turned primitives to one empty
 * mesh per function. The functions share no state and do not call one another, so a change to one
 * shape leaves the rest alone. What ties them to the rig is where each origin lies: body and
 * helmets are set at their height above the feet, while the limbs, cape, plume and sword are
 * measured from the joint or hand that carries them.
 */
#include "scenes/knight_art.h"

#include "engine/graphics/mesh_primitives.h"
#include "scenes/mesh_parts.h"

namespace sc {

namespace {

using MeshParts::Add;
using MeshParts::Place;

}  // namespace

// Only the chest follows `height`; waist, belt and skirt stay put above the legs. The chest runs
// from 0.78 + 0.16 * stretch up to 0.78 + 0.56 * stretch, so the standard height of 0.5 gives a
// stretch of 1 and a span of 0.94 to 1.34.
Mesh KnightArt::Body(float girth, float height) {
    const float stretch = height / 0.5f;
    const float depth = girth * 0.72f;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.18f);
    const Mesh sphere = MeshPrimitives::Sphere(16, 8);
    Mesh m;
    // Chest, waist, belt and skirt step in and out, so each band catches the light apart.
    Add(m, bevel, {0, 0.78f + 0.36f * stretch, 0}, {girth, 0.4f * stretch, depth});
    Add(m, bevel, {0, 0.86f, 0}, {girth * 0.84f, 0.2f, depth * 0.86f});
    Add(m, MeshPrimitives::Box(), {0, 0.77f, 0}, {girth * 0.92f, 0.06f, depth * 0.95f});
    Add(m, bevel, {0, 0.64f, 0}, {girth * 0.98f, 0.2f, depth * 0.92f});
    // This is the top edge of the chest, so the shoulder guards and the collar rise with a taller
    // torso.
    const float shoulderY = 0.78f + 0.56f * stretch;
    for (float sx : {-1.0f, 1.0f})
        Add(m, sphere, {sx * (girth * 0.5f + 0.03f), shoulderY, 0}, {0.24f, 0.17f, 0.26f});
    Add(m, MeshPrimitives::Cylinder(12), {0, shoulderY + 0.05f, 0}, {0.2f, 0.08f, 0.2f});
    return m;
}

// Any style other than 1 or 2 falls through to the round helm, so an unknown number still gives a
// head.
Mesh KnightArt::Helmet(int style) {
    const Mesh cylinder = MeshPrimitives::Cylinder(16);
    const Mesh box = MeshPrimitives::Box();
    Mesh m;
    switch (style) {
        case 1:  // tall pointed helm with a nose guard
            Add(m, cylinder, {0, 1.58f, 0}, {0.3f, 0.26f, 0.32f});
            // The cone's base, at 1.86 - 0.16 = 1.70, sinks just below the drum's top at 1.71,
            // which leaves no gap.
            Add(m, MeshPrimitives::Cone(16), {0, 1.86f, 0}, {0.31f, 0.32f, 0.33f});
            Add(m, box, {0, 1.58f, 0.16f}, {0.05f, 0.22f, 0.04f});
            break;
        case 2:  // flat-topped bucket helm with a brim
            Add(m, cylinder, {0, 1.62f, 0}, {0.33f, 0.38f, 0.34f});
            Add(m, cylinder, {0, 1.46f, 0}, {0.42f, 0.04f, 0.42f});
            Add(m, box, {0, 1.66f, 0.17f}, {0.26f, 0.035f, 0.03f});
            break;
        default:  // round great helm: a dome over a drum, a visor ridge and a crest
            Add(m, cylinder, {0, 1.58f, 0}, {0.32f, 0.28f, 0.34f});
            // The dome is centred on the drum's top, 1.58 + 0.14 = 1.72, so its lower half is
            // hidden inside.
            Add(m, MeshPrimitives::Sphere(16, 8), {0, 1.72f, 0}, {0.32f, 0.24f, 0.34f});
            Add(m, box, {0, 1.62f, 0.165f}, {0.3f, 0.045f, 0.04f});
            Add(m, box, {0, 1.55f, 0.165f}, {0.04f, 0.14f, 0.04f});
            Add(m, box, {0, 1.8f, 0}, {0.04f, 0.08f, 0.3f});
            break;
    }
    return m;
}

// An unknown shape gives the square heater. The boss is added after the switch at a fixed size, so
// it does not grow with `size`.
Mesh KnightArt::Shield(int shape, float size) {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.25f);
    const Mesh cylinder = MeshPrimitives::Cylinder(20);
    switch (shape) {
        case 1:
            Add(m, cylinder, {0, 0, 0}, {size, 0.1f, size});
            Add(m, MeshPrimitives::Torus(20, 8), {0, 0.05f, 0}, {size * 1.3f, 0.5f, size * 1.3f});
            break;
        case 2:
            // Narrower than `size` and longer: 0.8 gives a slab 0.56 wide and 0.96 long.
            Add(m, bevel, {0, 0, 0}, {size * 0.7f, 0.1f, size * 1.2f});
            Add(m, bevel, {0, 0.06f, 0}, {size * 0.1f, 0.06f, size * 1.1f});
            break;
        case 3:
            // The slab is shifted towards +z to leave the -z end for the cone.
            Add(m, bevel, {0, 0, size * 0.12f}, {size, 0.1f, size * 0.6f});
            Add(m, MeshPrimitives::Cone(4), {0, 0, -size * 0.25f}, {size * 1.0f, size * 0.6f, 0.1f},
                {90, 45, 0});
            break;
        default:
            Add(m, bevel, {0, 0, 0}, {size, 0.1f, size});
            Add(m, bevel, {0, 0.05f, 0}, {size * 0.12f, 0.06f, size * 0.9f});
            Add(m, bevel, {0, 0.05f, 0}, {size * 0.9f, 0.06f, size * 0.12f});
            break;
    }
    // The boss stands up from the face, so a raised shield shows a bump over the helmet.
    Add(m, MeshPrimitives::Sphere(12, 6), {0, 0.06f, 0}, {0.22f, 0.16f, 0.22f});
    return m;
}

// The grip lies at the origin and the blade runs along -y, so an unturned hand holds the sword
// pointing down.
Mesh KnightArt::Sword() {
    Mesh m;
    const Mesh box = MeshPrimitives::Box();
    Add(m, box, {0, -0.05f, 0}, {0.05f, 0.16f, 0.05f});
    Add(m, box, {0, -0.15f, 0}, {0.3f, 0.05f, 0.07f});
    Add(m, MeshPrimitives::BevelledBox({1, 1, 1}, 0.3f), {0, -0.58f, 0}, {0.08f, 0.82f, 0.025f});
    // Turned over to carry the blade on downwards; it starts at -0.98, just inside the blade's end
    // at -0.99.
    Add(m, MeshPrimitives::Cone(4), {0, -1.03f, 0}, {0.08f, 0.1f, 0.025f}, {180, 0, 0});
    Add(m, MeshPrimitives::Sphere(8, 4), {0, 0.04f, 0}, glm::vec3(0.07f));
    return m;
}

// The sole ends at -0.65, and the rig's leg joint is 0.65 above the ground, so the two must change
// together.
Mesh KnightArt::Leg() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.2f);
    Add(m, bevel, {0, -0.14f, 0}, {0.16f, 0.3f, 0.18f});
    Add(m, MeshPrimitives::Sphere(10, 5), {0, -0.31f, 0.02f}, {0.13f, 0.1f, 0.13f});
    Add(m, bevel, {0, -0.45f, 0}, {0.14f, 0.28f, 0.15f});
    Add(m, bevel, {0, -0.6f, 0.05f}, {0.16f, 0.1f, 0.26f});
    return m;
}

// The last block is centred at -0.42, where the rig hangs the hand.
Mesh KnightArt::Arm() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.2f);
    Add(m, bevel, {0, -0.12f, 0}, {0.13f, 0.24f, 0.13f});
    Add(m, bevel, {0, -0.3f, 0}, {0.12f, 0.18f, 0.12f});
    Add(m, bevel, {0, -0.42f, 0}, {0.14f, 0.1f, 0.14f});
    return m;
}

Mesh KnightArt::Cape() {
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox({1, 1, 1}, 0.3f);
    // Hangs from the shoulders, flaring a little as it falls behind the knight.
    Add(m, bevel, {0, 0.14f, -0.19f}, {0.44f, 0.5f, 0.04f}, {-6, 0, 0});
    Add(m, bevel, {0, -0.26f, -0.24f}, {0.52f, 0.42f, 0.04f}, {-12, 0, 0});
    // A bar laid across the shoulders, from which the two panels hang.
    Add(m, MeshPrimitives::Cylinder(10), {0, 0.38f, -0.15f}, {0.1f, 0.46f, 0.1f}, {0, 0, 90});
    return m;
}

Mesh KnightArt::Plume() {
    Mesh m;
    const Mesh sphere = MeshPrimitives::Sphere(12, 6);
    Add(m, sphere, {0, 0.38f, -0.06f}, {0.07f, 0.16f, 0.26f}, {20, 0, 0});
    Add(m, sphere, {0, 0.3f, -0.22f}, {0.06f, 0.22f, 0.12f}, {-30, 0, 0});
    return m;
}

}  // namespace sc
