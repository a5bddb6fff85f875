/*
 * Generates the castle's meshes and materials and files them in the libraries by name. Register
 * adds a builder for every piece of the four designs, then colours for each design at each time of
 * day. Most floor meshes start from TowerBlock, which lays brick slabs around a core and adds the
 * design's trim. The name functions at the end are the link to users of the art: registration and
 * lookup go through the same ones, so the two cannot drift apart.
 */
#include "scenes/castle_templates_art.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_primitives.h"
#include "scenes/mesh_parts.h"
#include "stage/castle_factory.h"

namespace sc {

namespace {

constexpr float kHalf = CastleTemplatesArt::kTowerHalf;
constexpr float kSpiralHalf = 2.6f;
constexpr float kFloor = CastleFactory::kFloorHeight;

using MeshParts::Add;
using MeshParts::Place;

// Trim that hugs the walls takes its distance from here, so it stays on the surface of the spiral
// castle, whose tower has its own width.
float HalfOf(int design) {
    return design == 2 ? kSpiralHalf : kHalf;
}

// Target sizes: the length is used as it is, while the course height is adjusted so that whole
// courses fill the wall.
struct Masonry {
    float brickLength;
    float courseHeight;
    float bevel;
};

// How each design lays its stone: big grey blocks, long thin sandstone bricks, small white
// stones, and the dark fortress's huge rough blocks.
constexpr Masonry kMasonry[4] = {
    {1.0f, 0.5f, 0.1f}, {1.33f, 0.42f, 0.1f}, {0.8f, 0.5f, 0.1f}, {2.0f, 0.83f, 0.14f}};

// How far a brick stands proud of the face it is laid on, and how far the core sits inside it.
constexpr float kBrickDepth = 0.12f;
// The core box in TowerBlock is 0.04 narrower, twice this inset, so its faces meet the back of the
// slabs.
constexpr float kCoreInset = 0.02f;

// Courses of bricks over the four faces: each face is one slab standing a little proud of the
// core, whose front the lit shader lays with bricks (bevelled edges for the mortar lines, every
// other course shifted half a brick), so a floor costs a few quads instead of a box per brick.
void AddBrickCourses(Mesh& m, int design, float halfWidth, float height) {
    const Masonry& mason = kMasonry[design];
    // Rounded to whole courses, at least one. A wall of 1.4 with courses of 0.83 gives 1.69, so 2
    // courses, each stretched to 0.7.
    const int courses = std::max(1, static_cast<int>(std::lround(height / mason.courseHeight)));
    // Half the brick depth, 0.06, stands outside the nominal wall.
    const float front = halfWidth + kBrickDepth * 0.5f;
    const float back = halfWidth - kCoreInset;
    const float x = halfWidth;
    Mesh slab;
    slab.AddFlatQuad({-x, 0, front}, {x, 0, front}, {x, height, front}, {-x, height, front});
    // Runs while the slab holds just its front quad, so the narrow sides added afterwards carry no
    // brick data. The first two values measure from the wall's lower left corner, so the pattern
    // starts there on every face.
    for (MeshVertex& v : slab.vertices)
        v.bricks = {v.position.x + halfWidth,
                    v.position.y,
                    2 * halfWidth,
                    mason.brickLength,
                    height / static_cast<float>(courses),
                    mason.bevel,
                    kBrickDepth};
    // Top, underside and both ends close the gap between the raised front and the core.
    slab.AddFlatQuad({-x, height, front}, {x, height, front}, {x, height, back},
                     {-x, height, back});
    slab.AddFlatQuad({-x, 0, back}, {x, 0, back}, {x, 0, front}, {-x, 0, front});
    slab.AddFlatQuad({x, 0, front}, {x, 0, back}, {x, height, back}, {x, height, front});
    slab.AddFlatQuad({-x, 0, back}, {-x, 0, front}, {-x, height, front}, {-x, height, back});
    // One slab turned in quarter steps serves all four faces, as the tower is square.
    for (int face = 0; face < 4; ++face)
        m.Append(slab, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f * face), {0, 1, 0}));
}

// The core block of one floor, with the trim that tells the designs apart.
Mesh TowerBlock(int design, float height) {
    const float h = HalfOf(design);
    Mesh m;
    const Mesh bevel = MeshPrimitives::BevelledBox();
    const Mesh box = MeshPrimitives::Box();
    Add(m, box, {0, height * 0.5f, 0}, {2 * h - 0.04f, height, 2 * h - 0.04f});
    AddBrickCourses(m, design, h, height);
    switch (design) {
        case 0:  // grey keep: a ledge at the top of every floor
            // Centred 0.08 below the top and 0.16 thick, the ledge ends flush with the floor above
            // and overhangs by 0.1 on each side.
            Add(m, box, {0, height - 0.08f, 0}, {2 * h + 0.2f, 0.16f, 2 * h + 0.2f});
            break;
        case 1:  // sandstone fort: corner quoins
            // Each quoin is 0.5 wide and centred 0.1 inside the corner, so it stands 0.15 proud of
            // both faces.
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    for (int k = 0; k < 3; ++k)
                        Add(m, bevel, {sx * (h - 0.1f), 0.45f + 0.8f * k, sz * (h - 0.1f)},
                            {0.5f, 0.55f, 0.5f});
            break;
        case 2:  // spiral castle: a rising band that turns with each floor
            for (int face = 0; face < 4; ++face) {
                const float yaw = 90.0f * static_cast<float>(face);
                // Centres climb by 0.45 a face: 0.5, 0.95, 1.4 and 1.85.
                const float rise = 0.5f + 0.45f * static_cast<float>(face);
                glm::mat4 m4 = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), {0, 1, 0});
                // Read from the last step back: the box is scaled, tilted, moved out to the wall
                // and then turned to its face. Scaling after the tilt would skew it.
                m4 = glm::translate(m4, {0, rise, h + 0.08f});
                m4 = glm::rotate(m4, glm::radians(12.0f), {0, 0, 1});
                m4 = glm::scale(m4, {2 * h, 0.25f, 0.2f});
                m.Append(box, m4);
            }
            break;
        default:  // dark fortress: buttresses
            // Centred at 0.4 of the height and 0.8 tall, so each buttress stands on the base.
            // Those on the right are turned round to mirror the left.
            for (float sx : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    Add(m, MeshPrimitives::Wedge(), {sx * (h + 0.2f), height * 0.4f, sz * h},
                        {0.4f, height * 0.8f, 0.4f}, {0, sx > 0 ? 180.0f : 0.0f, 0});
            break;
    }
    return m;
}

Mesh CastleFloorMesh(int design) {
    // Twice the usual height: this piece spans two floors.
    Mesh m = TowerBlock(design, 2 * kFloor);
    const float h = HalfOf(design);
    // A plinth from the ground up to 0.3, reaching 0.3 past the walls on every side.
    Add(m, MeshPrimitives::Box(), {0, 0.15f, 0}, {2 * h + 0.6f, 0.3f, 2 * h + 0.6f});
    // Gate arches on the two faces the camera sees.
    Add(m, MeshPrimitives::Cylinder(), {-h - 0.05f, 1.2f, 0}, {0.2f, 2.0f, 0.2f}, {0, 0, 90});
    Add(m, MeshPrimitives::Box(), {0, 1.7f, h + 0.05f}, {1.6f, 0.2f, 0.2f});
    return m;
}

Mesh CastleTopMesh(int design) {
    Mesh m = TowerBlock(design, 1.4f);
    const float h = HalfOf(design);
    // Battlements from 1.4 to 2.4; the collider height in castle_templates.cpp repeats that sum.
    Add(m, MeshPrimitives::CrenellatedTop(5), {0, 1.4f, 0}, {2 * h + 0.4f, 1.0f, 2 * h + 0.4f});
    return m;
}

Mesh FootholdMesh(int design) {
    Mesh m = TowerBlock(design, 1.9f);
    const float h = HalfOf(design);
    // Ends at 1.9 + 0.6 = 2.5, which the foothold's collider also uses.
    Add(m, MeshPrimitives::CrenellatedTop(4), {0, 1.9f, 0}, {2 * h, 0.6f, 2 * h});
    return m;
}

// The balcony the enemy stands on, in front of the face the section's ladder is on.
Mesh FootholdFloorMesh(int design) {
    Mesh m;
    const Mesh box = MeshPrimitives::Box();
    // All designs share one shape and the common tower size, so the design number has no effect
    // here.
    const float h = kHalf;
    (void)design;
    // Centred at -0.15 and 0.3 thick, so the surface to stand on is at y = 0 of the piece.
    Add(m, box, {0, -0.15f, h + 0.55f}, {2.6f, 0.3f, 1.1f});
    Add(m, MeshPrimitives::Wedge(), {0, -0.6f, h + 0.3f}, {2.2f, 0.6f, 0.6f}, {0, 90.0f, 180.0f});
    for (float sx : {-1.2f, 1.2f}) Add(m, box, {sx, 0.3f, h + 0.55f}, {0.2f, 0.6f, 1.1f});
    return m;
}

Mesh SpearTrapMesh(int design) {
    Mesh m = TowerBlock(design, kFloor);
    // The frame is centred at 1.25, the height at which SpearTrapFloor places the spear. The
    // opening is 0.58 wide and 0.68 high; keep both in step when moving either.
    const float h = HalfOf(design);
    // The slot the spear comes out of, framed on the ladder face.
    for (float sx : {-0.35f, 0.35f})
        Add(m, MeshPrimitives::Box(), {sx, 1.25f, h + 0.06f}, {0.12f, 0.8f, 0.15f});
    for (float sy : {0.85f, 1.65f})
        Add(m, MeshPrimitives::Box(), {0, sy, h + 0.06f}, {0.82f, 0.12f, 0.15f});
    return m;
}

// Built around the tower's origin but drawn at its front face, so a decoration can share its
// floor's position without an offset.
Mesh DecoMesh(int design, int variant) {
    Mesh m;
    const float h = HalfOf(design);
    const Mesh box = MeshPrimitives::Box();
    switch (variant) {
        case 0:  // arrow-slit window
            Add(m, box, {0, 1.3f, h + 0.05f}, {0.3f, 1.1f, 0.12f});
            Add(m, MeshPrimitives::Cone(), {0, 1.95f, h + 0.05f}, {0.3f, 0.25f, 0.12f});
            break;
        case 1:  // banner
            Add(m, box, {0, 2.2f, h + 0.08f}, {1.2f, 0.1f, 0.1f});
            Add(m, box, {0, 1.4f, h + 0.05f}, {0.9f, 1.5f, 0.05f});
            Add(m, MeshPrimitives::Wedge(), {0, 0.55f, h + 0.05f}, {0.9f, 0.3f, 0.05f}, {0, 0, 90});
            break;
        // Takes every variant from 2 upwards.
        default:  // shield crest
            Add(m, MeshPrimitives::Cylinder(), {0, 1.4f, h + 0.06f}, {0.9f, 0.12f, 0.9f},
                {90, 0, 0});
            Add(m, box, {0, 1.4f, h + 0.14f}, {0.15f, 0.7f, 0.06f});
            break;
    }
    return m;
}

// Pillars at the two corners of the ladder face, with a torch bowl.
Mesh SideDecoMesh(int design) {
    Mesh m;
    const float h = HalfOf(design);
    for (float sx : {-1.0f, 1.0f}) {
        Add(m, MeshPrimitives::Cylinder(), {sx * h, 1.25f, h}, {0.35f, 2.5f, 0.35f});
        // Turned upside down, the cone opens upwards and forms the bowl.
        Add(m, MeshPrimitives::Cone(), {sx * h, 2.7f, h}, {0.45f, 0.4f, 0.45f}, {180, 0, 0});
    }
    return m;
}

Mesh BasePieceMesh() {
    Mesh m;
    Add(m, MeshPrimitives::BevelledBox(), {0, 0.2f, 0}, {2 * kHalf + 0.8f, 0.4f, 2 * kHalf + 0.8f});
    return m;
}

struct Palette {
    glm::vec3 castle;
    glm::vec3 ladder;
};

// Castle and ladder colours of each design in daylight.
constexpr Palette kDesignPalette[4] = {
    {{0.58f, 0.6f, 0.64f}, {0.62f, 0.40f, 0.2f}},   // grey keep
    {{0.9f, 0.7f, 0.44f}, {0.45f, 0.28f, 0.16f}},   // sandstone fort
    {{0.9f, 0.88f, 0.84f}, {0.36f, 0.24f, 0.5f}},   // white spiral castle, violet ladders
    {{0.28f, 0.26f, 0.34f}, {0.62f, 0.3f, 0.16f}},  // dark fortress
};

// How one time of day changes a colour: a multiplier, the share left in shade, and a glow of its
// own.
struct Light {
    glm::vec3 tint;
    float shadeFactor;
    glm::vec3 emissive;
};

// Rows must follow the order of kTimesOfDay, because RegisterMaterials uses one index for both.
constexpr Light kTimeLight[3] = {
    {{1.0f, 1.0f, 1.0f}, 0.55f, {0.0f, 0.0f, 0.0f}},
    {{1.05f, 0.78f, 0.62f}, 0.45f, {0.05f, 0.02f, 0.0f}},
    {{0.45f, 0.50f, 0.75f}, 0.35f, {0.0f, 0.0f, 0.04f}},
};

Material Lit(const glm::vec3& colour, const Light& light) {
    Material m;
    // A tint may exceed 1, so the result is capped. Sandstone red at sunset is 0.9 * 1.05 = 0.945
    // and stays below the cap.
    m.base = glm::min(colour * light.tint, glm::vec3(1.0f));
    // Taken from the capped base, so shade keeps the same hue.
    m.shade = m.base * light.shadeFactor;
    m.emissive = light.emissive;
    return m;
}

// Four designs at three times, for castle and ladder, make 24 materials. The fixed ones after the
// loop look the same at any time of day.
void RegisterMaterials() {
    for (int d = 0; d < 4; ++d)
        for (int t = 0; t < 3; ++t) {
            const char* time = CastleTemplatesArt::kTimesOfDay[t];
            MaterialLibrary::Set(CastleTemplatesArt::CastleMaterial(d, time),
                                 Lit(kDesignPalette[d].castle, kTimeLight[t]));
            MaterialLibrary::Set(CastleTemplatesArt::LadderMaterial(d, time),
                                 Lit(kDesignPalette[d].ladder, kTimeLight[t]));
        }
    MaterialLibrary::Set(
        "moving_ladder",
        {{0.85f, 0.55f, 0.10f}, {0.45f, 0.25f, 0.05f}, {0.15f, 0.08f, 0.0f}, 1.0f});
    MaterialLibrary::Set("castle_flag",
                         {{0.85f, 0.12f, 0.12f}, {0.45f, 0.05f, 0.05f}, {0.05f, 0.0f, 0.0f}, 1.0f});
    MaterialLibrary::Set("trap_metal",
                         {{0.78f, 0.80f, 0.84f}, {0.35f, 0.36f, 0.40f}, {0.0f, 0.0f, 0.0f}, 1.0f});
    // The spear's flash just before it thrusts: the same steel, lit from within.
    MaterialLibrary::Set("trap_metal_glint",
                         {{1.0f, 1.0f, 1.0f}, {0.8f, 0.8f, 0.85f}, {0.9f, 0.85f, 0.6f}, 1.0f});
    MaterialLibrary::Set("trap_wood",
                         {{0.48f, 0.32f, 0.18f}, {0.24f, 0.15f, 0.08f}, {0.0f, 0.0f, 0.0f}, 1.0f});
}

// The library receives functions, not finished meshes. They capture the loop counters by value,
// because a reference would dangle if a builder ran after the loop.
void RegisterMeshes() {
    using CastleTemplatesArt::MeshName;
    for (int d = 0; d < 4; ++d) {
        MeshLibrary::Register(MeshName(d, "brick"), [d] { return TowerBlock(d, kFloor); });
        MeshLibrary::Register(MeshName(d, "floor"), [d] { return CastleFloorMesh(d); });
        MeshLibrary::Register(MeshName(d, "top"), [d] { return CastleTopMesh(d); });
        MeshLibrary::Register(MeshName(d, "foothold"), [d] { return FootholdMesh(d); });
        MeshLibrary::Register(MeshName(d, "foothold_floor"), [d] { return FootholdFloorMesh(d); });
        MeshLibrary::Register(MeshName(d, "spear"), [d] { return SpearTrapMesh(d); });
        MeshLibrary::Register(MeshName(d, "sidedeco"), [d] { return SideDecoMesh(d); });
        for (int v = 0; v < CastleTemplatesArt::kDecoVariants; ++v)
            MeshLibrary::Register(MeshName(d, fmt::format("deco_{}", v)),
                                  [d, v] { return DecoMesh(d, v); });
    }
    MeshLibrary::Register("castle_base", [] { return BasePieceMesh(); });
    MeshLibrary::Register("castle_flag", [] {
        Mesh m;
        m.Append(MeshPrimitives::Flag(), Place({0, 0, 0}, {1.2f, 1.6f, 1.2f}));
        return m;
    });
    MeshLibrary::Register("castle_ladder_short",
                          [] { return MeshPrimitives::Ladder(0.8f, 1.6f, 4); });
    // Two posts 0.8 apart, rising from y = 0 to 2.5. The rungs are a mesh of their own, 0.8 wide
    // to match, so they can move separately.
    MeshLibrary::Register("castle_ladder_rails", [] {
        Mesh m;
        for (float sx : {-0.4f, 0.4f})
            m.Append(MeshPrimitives::Box(), Place({sx, 1.25f, 0}, {0.08f, 2.5f, 0.08f}));
        return m;
    });
    MeshLibrary::Register("castle_ladder_rung", [] {
        return MeshPrimitives::Box({0.8f, 0.07f, 0.07f});
    });
    MeshLibrary::Register("castle_spear", [] {
        Mesh m;
        // Turned a quarter about x so that it lies along z, out through the slot. The shaft ends
        // at 1.5, where the point, 0.4 long and centred at 1.7, begins.
        m.Append(MeshPrimitives::Cylinder(), Place({0, 0, 0}, {0.08f, 3.0f, 0.08f}, {90, 0, 0}));
        m.Append(MeshPrimitives::Cone(), Place({0, 0, 1.7f}, {0.22f, 0.4f, 0.22f}, {90, 0, 0}));
        return m;
    });
    MeshLibrary::Register("castle_roller", [] {
        Mesh m;
        // Lies along x, across the wall, and its 4.4 matches the collider given to the roller.
        m.Append(MeshPrimitives::Cylinder(), Place({0, 0, 0}, {0.7f, 4.4f, 0.7f}, {0, 0, 90}));
        // Eight rings of four spikes, 0.54 apart from -1.9 to 1.88. Every second ring is turned by
        // 45 degrees, so its spikes fall between those of its neighbours.
        for (int k = 0; k < 8; ++k)
            for (int r = 0; r < 4; ++r)
                m.Append(MeshPrimitives::Cone(),
                         Place({-1.9f + 0.54f * k, 0, 0}, {0.16f, 0.3f, 0.16f},
                               {90.0f * r + 45.0f * (k % 2), 0, 0}) *
                             Place({0, 0.45f, 0}));
        return m;
    });
}

}  // namespace

// Design 2 with "brick" gives "castle2_brick". The number is not checked here.
std::string CastleTemplatesArt::MeshName(int iDesign, const std::string& piece) {
    return fmt::format("castle{}_{}", iDesign, piece);
}

// Shares the "castle" prefix with MeshName, but materials live in a library of their own: design 0
// by day is "castle0_day".
std::string CastleTemplatesArt::CastleMaterial(int iDesign, const char* timeOfDay) {
    return fmt::format("castle{}_{}", iDesign, timeOfDay);
}

std::string CastleTemplatesArt::LadderMaterial(int iDesign, const char* timeOfDay) {
    return fmt::format("ladder{}_{}", iDesign, timeOfDay);
}

// Must run before any name from here is looked up; CastleTemplates::Configure calls it first.
void CastleTemplatesArt::Register() {
    RegisterMeshes();
    RegisterMaterials();
}

}  // namespace sc
