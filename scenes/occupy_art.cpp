/*
 * Draws the occupy map from library meshes and materials that are linked only by name. Register
 * fills MaterialLibrary with the per-slot and shared "occupy_" materials, and the Build functions
 * then use those same names. Castles, land and the wagon go through Piece, which makes one object
 * per primitive so that parts can be shown or animated separately. The countryside instead goes
 * through a Put that collects parts in Scenery, which turns them into one mesh and one object per
 * material. Buildings have their doors and windows on the -z side, and heights are measured from y
 * = 0 as the ground.
 */
#include "scenes/occupy_art.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "scenes/art_objects.h"
#include "scenes/mesh_parts.h"

namespace sc::OccupyArt {

namespace {

// The three base colours of one slot. Register derives four materials from them, since dark stone
// is the stone colour dimmed, and the array index is the slot number.
struct SlotLook {
    glm::vec3 stone;
    glm::vec3 roof;
    glm::vec3 banner;
};

// Grey keep with blue roofs, sandstone with red, white with green, dark fortress with
// purple, and the unopened fifth seat in weathered wood.
constexpr std::array<SlotLook, 5> kLooks{{
    {{0.66f, 0.67f, 0.7f}, {0.24f, 0.42f, 0.82f}, {0.2f, 0.45f, 0.95f}},
    {{0.86f, 0.72f, 0.5f}, {0.8f, 0.24f, 0.2f}, {0.92f, 0.2f, 0.18f}},
    {{0.92f, 0.91f, 0.86f}, {0.22f, 0.6f, 0.32f}, {0.2f, 0.75f, 0.35f}},
    {{0.38f, 0.36f, 0.42f}, {0.52f, 0.26f, 0.66f}, {0.62f, 0.3f, 0.82f}},
    {{0.6f, 0.52f, 0.4f}, {0.5f, 0.42f, 0.3f}, {0.95f, 0.75f, 0.2f}},
}};

constexpr glm::vec3 kGold{1.0f, 0.8f, 0.25f};
constexpr glm::vec3 kWindow{0.12f, 0.1f, 0.14f};
constexpr glm::vec3 kWood{0.5f, 0.32f, 0.18f};

// The second colour is the base multiplied by `shade`, so a lower shade gives stronger contrast:
// stone red 0.66 with shade 0.55 becomes 0.363.
Material Lit(glm::vec3 base, float shade = 0.5f, glm::vec3 emissive = glm::vec3(0.0f)) {
    return Material{base, base * shade, emissive, 1.0f};
}

// `at` is the centre of a box 0.12 deep, so callers put it just outside a wall's face. On the
// keep, whose face is at z = -2.0, a window at -2.02 reaches out to -2.08 and keeps its back
// inside the stone.
void Window(Transform& parent, const glm::vec3& at, float w = 0.5f, float h = 0.8f) {
    Piece(parent, "Window", "box", "occupy_window", at, {w, h, 0.12f});
}

// Where the pieces of a picture go: each its own object, or one mesh per material.
struct Put {
    using Fn =
        std::function<void(const char* name, const char* mesh, const std::string& material,
                           const glm::vec3& at, const glm::vec3& scale, const glm::vec3& eulerDeg)>;
    // Must be set before the call operator is used, because an empty std::function throws when
    // called.
    Fn fn;
    // Wraps the std::function, which cannot carry default arguments, so that callers may leave out
    // the rotation.
    void operator()(const char* name, const char* mesh, const std::string& material,
                    const glm::vec3& at, const glm::vec3& scale,
                    const glm::vec3& eulerDeg = glm::vec3(0.0f)) const {
        fn(name, mesh, material, at, scale, eulerDeg);
    }
};

// The returned Put holds a reference to `parent`, so it must not outlive that Transform.
// BuildLandPiece uses it up within a single call.
Put OnObjects(Transform& parent) {
    return Put{[&parent](const char* name, const char* mesh, const std::string& material,
                         const glm::vec3& at, const glm::vec3& scale, const glm::vec3& euler) {
        Piece(parent, name, mesh, material, at, scale, euler);
    }};
}

// `at` is the foot of the trunk and everything scales with `size`. The trunk is 0.8 * size high
// and centred at 0.4 * size, so it stands on the ground: size 1.6 gives a trunk 1.28 high centred
// at 0.64.
void Tree(const Put& put, const glm::vec3& at, float size) {
    put("Trunk", "cylinder", "occupy_wood", at + glm::vec3(0, size * 0.4f, 0),
        {size * 0.25f, size * 0.8f, size * 0.25f}, {});
    put("Crown", "cone", "occupy_leaves", at + glm::vec3(0, size * 1.5f, 0),
        {size * 1.3f, size * 1.9f, size * 1.3f}, {});
}

// The countryside never moves: its pieces are baked into one mesh per material, so the map
// costs a few draws and a few objects however many trees and fence posts it has.
class Scenery {
  public:
    // The Put keeps a pointer to this Scenery, which therefore has to stay alive and in place
    // while pieces are added. Piece names are dropped, as a baked piece has no object to carry
    // one.
    Put Sink() {
        return Put{[this](const char*, const char* mesh, const std::string& material,
                          const glm::vec3& at, const glm::vec3& scale, const glm::vec3& euler) {
            m_parts[material].push_back(Part{mesh, at, scale, euler});
        }};
    }
    // Call it after the last piece has been added, because it works from what m_parts holds at
    // that moment.
    void Emit(Transform& root) const {
        for (const auto& [material, parts] : m_parts) {
            // The mesh name depends on the material alone, not on the parts. If the name is
            // already registered, that mesh stays and the parts gathered this time go unused,
            // which works because BuildCountryside gathers the same parts on each run. A second
            // scenery with other parts would need other names.
            const std::string mesh = "occupy_country_" + material;
            if (!MeshLibrary::Has(mesh))
                MeshLibrary::Register(mesh, [parts = parts] {
                    // The builder owns a copy of the parts, so it can still run after the Scenery
                    // is gone. A part whose mesh the library does not have is left out without
                    // stopping the rest.
                    Mesh m;
                    for (const Part& part : parts)
                        if (const Mesh* shape = MeshLibrary::Get(part.mesh))
                            MeshParts::Add(m, *shape, part.at, part.scale, part.euler);
                    return m;
                });
            // The baked vertices already hold each part's position, so the object is left at the
            // root's own origin.
            GameObject::Create("Country_" + material, &root)
                ->AddComponent<MeshRenderer>(mesh, material);
        }
    }

  private:
    // One recorded primitive. The shape is kept as a library name and looked up only when the
    // baked mesh is built.
    struct Part {
        std::string mesh;
        glm::vec3 at, scale, euler;
    };
    // Keyed by material name, which is what decides how many meshes and objects Emit makes.
    std::map<std::string, std::vector<Part>> m_parts;
};

// `x` picks the side, -3.2 or 3.2. The tower is 2.2 wide and centred at z = -0.4, so its front is
// at z = -1.5, where the window goes.
void SideTower(Transform& parent, int slot, float x) {
    Piece(parent, "Tower", "cylinder", Stone(slot), {x, 3.0f, -0.4f}, {2.2f, 6.0f, 2.2f});
    Piece(parent, "Battlements", "crenellated_top", Stone(slot), {x, 6.0f, -0.4f},
          {2.5f, 0.9f, 2.5f});
    Piece(parent, "Roof", "cone", Roof(slot), {x, 7.9f, -0.4f}, {2.7f, 2.8f, 2.7f});
    Window(parent, {x, 3.8f, -1.5f}, 0.4f, 0.7f);
}

// Stands 1.6 units in front of the keep's centre-line face at z = -2.0, measured to the wall's own
// centre at -3.6.
void GateWall(Transform& parent, int slot) {
    Piece(parent, "Wall", "bevelled_box", Stone(slot), {0.0f, 1.2f, -3.6f}, {9.0f, 2.4f, 0.8f});
    // Seven merlons 1.333 apart run from x = -4.0 to about 4.0, centred on the 9 unit wall. At 0.6
    // high and centred on 2.7 they start exactly at the wall's top, 2.4.
    for (int m = 0; m < 7; ++m)
        Piece(parent, "Merlon", "box", Stone(slot),
              {-4.0f + 1.333f * static_cast<float>(m), 2.7f, -3.6f}, {0.6f, 0.6f, 0.8f});
    // The wall's face is at z = -4.0, so the gate sits at -4.02 and the bar over it at -4.06. Each
    // step forward keeps the two surfaces from sharing a plane.
    Piece(parent, "Gate", "box", "occupy_window", {0.0f, 0.9f, -4.02f}, {1.6f, 1.8f, 0.1f});
    Piece(parent, "Portcullis", "box", "occupy_gold", {0.0f, 1.85f, -4.06f}, {1.8f, 0.2f, 0.1f});
}

// The x and z values repeat those of SideTower: the flags fly at the tips of its roofs and the
// gold rings circle their lower edges. Moving the towers means moving these as well.
void Pennants(Transform& parent, int slot) {
    for (float x : {-3.2f, 3.2f})
        Piece(parent, "Pennant", "flag", Banner(slot), {x, 9.2f, -0.4f}, {1.6f, 1.8f, 1.0f});
    Piece(parent, "TrimLeft", "torus", "occupy_gold", {-3.2f, 6.6f, -0.4f}, {2.7f, 0.8f, 2.7f});
    Piece(parent, "TrimRight", "torus", "occupy_gold", {3.2f, 6.6f, -0.4f}, {2.7f, 0.8f, 2.7f});
}

// `topY` is the height of the keep top's origin. The crown is built under the decorations and not
// under the top, so it does not rise by itself and needs that height passed in.
void Crown(Transform& parent, float topY) {
    Piece(parent, "Crown", "torus", "occupy_gold", {0.0f, topY + 3.4f, 0.0f}, {2.6f, 1.2f, 2.6f});
    // Jewels at x = -0.9, -0.3, 0.3 and 0.9, on the front of the ring.
    for (int j = 0; j < 4; ++j)
        Piece(parent, "Jewel", "sphere", "occupy_jewel",
              {-0.9f + 0.6f * static_cast<float>(j), topY + 3.9f, -1.0f}, glm::vec3(0.35f));
    Piece(parent, "Standard", "flag", "occupy_gold", {0.0f, topY + 5.6f, 0.0f}, {2.0f, 2.4f, 1.0f});
    // The torches flank the door, so their height is fixed from the ground and ignores `topY`.
    for (float x : {-1.0f, 1.0f})
        Piece(parent, "Torch", "box", "occupy_glow", {x, 1.6f, -2.08f}, {0.3f, 0.5f, 0.1f});
}

// Each cloth is 2.0 high and centred on 3.4, so it ends at 4.4, just under its rod at 4.45.
void Banners(Transform& parent, int slot) {
    for (float x : {-1.2f, 1.2f}) {
        Piece(parent, "Banner", "box", Banner(slot), {x, 3.4f, -2.06f}, {0.8f, 2.0f, 0.06f});
        Piece(parent, "BannerRod", "box", "occupy_gold", {x, 4.45f, -2.1f}, {1.0f, 0.12f, 0.12f});
    }
}

// `at` is the middle of the plot at ground level, and `crop` is the material name of the rows.
void Field(Transform& parent, const glm::vec3& at, const char* crop) {
    Piece(parent, "Field", "box", "occupy_soil", at + glm::vec3(0, 0.1f, 0), {7.0f, 0.2f, 5.0f});
    // Rows at z = -1.8, -0.6, 0.6 and 1.8 from the middle, evenly spread inside the 5 unit depth.
    // Their undersides sink into the soil, so no gap shows.
    for (int r = 0; r < 4; ++r)
        Piece(parent, "Row", "box", crop,
              at + glm::vec3(0, 0.35f, -1.8f + 1.2f * static_cast<float>(r)), {6.4f, 0.5f, 0.6f});
}

// The roof is two wedges side by side, the second turned half round so that their slopes mirror
// each other. Each is 1.6 wide, together covering the 3.2 wide walls, and they start at the wall
// top, 2.4.
void House(Transform& parent, const glm::vec3& at, int slot) {
    Piece(parent, "Walls", "bevelled_box", "occupy_plaster", at + glm::vec3(0, 1.2f, 0),
          {3.2f, 2.4f, 3.0f});
    Piece(parent, "Roof", "wedge", Roof(slot), at + glm::vec3(-0.8f, 3.2f, 0), {1.6f, 1.6f, 3.2f});
    Piece(parent, "Roof", "wedge", Roof(slot), at + glm::vec3(0.8f, 3.2f, 0), {1.6f, 1.6f, 3.2f},
          {0, 180, 0});
    Piece(parent, "Door", "box", "occupy_wood", at + glm::vec3(0, 0.7f, -1.52f),
          {0.8f, 1.4f, 0.1f});
}

void Windmill(Transform& parent, const glm::vec3& at) {
    Piece(parent, "Mill", "cylinder", "occupy_plaster", at + glm::vec3(0, 2.5f, 0),
          {2.4f, 5.0f, 2.4f});
    Piece(parent, "Cap", "cone", "occupy_wood", at + glm::vec3(0, 5.8f, 0), {2.8f, 1.6f, 2.8f});
    // Two crossed boxes give four sails: the angles differ by 90 degrees and both boxes are
    // centred on the hub. The hub stands at z = -1.4 to clear the tower's 1.2 radius.
    for (float turn : {35.0f, 125.0f})
        Piece(parent, "Sail", "box", "occupy_sail", at + glm::vec3(0, 5.0f, -1.4f),
              {0.7f, 7.0f, 0.1f}, {0, 0, turn});
}

void Well(Transform& parent, const glm::vec3& at) {
    Piece(parent, "Well", "cylinder", "occupy_well", at + glm::vec3(0, 0.5f, 0),
          {1.8f, 1.0f, 1.8f});
    // The well is a solid cylinder, so the water is a thin disc across its top face at y = 1.0.
    // Any lower and it would be hidden inside.
    Piece(parent, "Water", "cylinder", "occupy_water", at + glm::vec3(0, 1.0f, 0),
          {1.4f, 0.05f, 1.4f});
    Piece(parent, "Stall", "box", "occupy_sail", at + glm::vec3(3.0f, 1.6f, 0), {2.6f, 0.3f, 2.0f});
    Piece(parent, "Counter", "box", "occupy_wood", at + glm::vec3(3.0f, 0.5f, -0.6f),
          {2.4f, 1.0f, 0.6f});
}

}  // namespace

// Materials are set by name, and the names here have to match the strings the pieces pass. The
// loop covers slots 0 to 4, one for each entry of kLooks.
void Register() {
    for (int s = 0; s < static_cast<int>(kLooks.size()); ++s) {
        const SlotLook& look = kLooks[static_cast<std::size_t>(s)];
        MaterialLibrary::Set(Stone(s), Lit(look.stone, 0.55f));
        // Dimmed twice: slot 0's red 0.66 becomes 0.462 as the base, then 0.231 as its shaded
        // colour.
        MaterialLibrary::Set(DarkStone(s), Lit(look.stone * 0.7f, 0.5f));
        MaterialLibrary::Set(Roof(s), Lit(look.roof, 0.45f));
        // Banners also glow with 15% of their own colour, which lifts them from the stone behind.
        MaterialLibrary::Set(Banner(s), Lit(look.banner, 0.6f, look.banner * 0.15f));
    }
    MaterialLibrary::Set("occupy_gold", Lit(kGold, 0.55f, kGold * 0.25f));
    MaterialLibrary::Set("occupy_jewel", Lit({0.9f, 0.15f, 0.3f}, 0.5f, {0.3f, 0.02f, 0.08f}));
    MaterialLibrary::Set("occupy_glow", Lit({1.0f, 0.75f, 0.3f}, 1.0f, {0.8f, 0.5f, 0.1f}));
    MaterialLibrary::Set("occupy_window", Lit(kWindow, 0.8f));
    MaterialLibrary::Set("occupy_wood", Lit(kWood, 0.5f));
    MaterialLibrary::Set("occupy_leaves", Lit({0.2f, 0.52f, 0.24f}, 0.45f));
    MaterialLibrary::Set("occupy_grass", Lit({0.45f, 0.72f, 0.33f}, 0.6f));
    MaterialLibrary::Set("occupy_hill", Lit({0.36f, 0.62f, 0.3f}, 0.55f));
    MaterialLibrary::Set("occupy_far_hill", Lit({0.5f, 0.66f, 0.72f}, 0.7f));
    MaterialLibrary::Set("occupy_road", Lit({0.78f, 0.66f, 0.45f}, 0.7f));
    MaterialLibrary::Set("occupy_water", Lit({0.26f, 0.55f, 0.9f}, 0.6f, {0.04f, 0.1f, 0.2f}));
    MaterialLibrary::Set("occupy_soil", Lit({0.5f, 0.36f, 0.22f}, 0.55f));
    MaterialLibrary::Set("occupy_wheat", Lit({0.95f, 0.8f, 0.32f}, 0.6f));
    MaterialLibrary::Set("occupy_cabbage", Lit({0.45f, 0.78f, 0.3f}, 0.55f));
    MaterialLibrary::Set("occupy_plaster", Lit({0.95f, 0.9f, 0.8f}, 0.6f));
    MaterialLibrary::Set("occupy_sail", Lit({0.95f, 0.95f, 0.92f}, 0.65f));
    MaterialLibrary::Set("occupy_well", Lit({0.6f, 0.6f, 0.62f}, 0.55f));
    MaterialLibrary::Set("occupy_cloud", Lit({1.0f, 1.0f, 1.0f}, 0.85f, {0.15f, 0.15f, 0.15f}));
    MaterialLibrary::Set("occupy_courtyard", Lit({0.72f, 0.68f, 0.52f}, 0.7f));
    MaterialLibrary::Set("occupy_rock", Lit({0.55f, 0.55f, 0.58f}, 0.5f));
    MaterialLibrary::Set("occupy_flower_red", Lit({0.92f, 0.3f, 0.35f}, 0.6f));
    MaterialLibrary::Set("occupy_flower_white", Lit({0.97f, 0.95f, 0.85f}, 0.6f));
    MaterialLibrary::Set("occupy_seat", Lit({0.8f, 0.78f, 0.72f}, 0.55f));
    MaterialLibrary::Set("occupy_canvas", Lit({0.93f, 0.88f, 0.74f}, 0.6f));
    MaterialLibrary::Set("occupy_horse", Lit({0.45f, 0.3f, 0.2f}, 0.5f));
}

// ArtObjects::Piece takes the rotation before the scale, the reverse of the order here. Both are
// vec3, so the compiler would not notice if they were swapped.
GameObject* Piece(Transform& parent, const std::string& name, const char* mesh,
                  const std::string& material, const glm::vec3& at, const glm::vec3& scale,
                  const glm::vec3& eulerDeg) {
    return ArtObjects::Piece(parent.GetGameObject(), name, mesh, material, at, eulerDeg, scale);
}
// Builds the name under which Register stores the material, such as "occupy_stone_2" for slot 2.
// This and the three functions below are the one place where those names are spelled.
std::string Stone(int slot) {
    return fmt::format("occupy_stone_{}", slot);
}
std::string DarkStone(int slot) {
    return fmt::format("occupy_dark_stone_{}", slot);
}
std::string Roof(int slot) {
    return fmt::format("occupy_roof_{}", slot);
}
std::string Banner(int slot) {
    return fmt::format("occupy_banner_{}", slot);
}

// Modelled small, 1.5 units across; the scene builder enlarges it through the seat's own scale.
void BuildSeat(Transform& seat, int slot) {
    Piece(seat, "Foundation", "bevelled_box", "occupy_seat", {0.0f, 0.06f, 0.0f},
          {1.5f, 0.12f, 1.5f});
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.6f, 0.6f})
            Piece(seat, "Cornerstone", "bevelled_box", DarkStone(slot), {x, 0.16f, z},
                  glm::vec3(0.22f));
    Piece(seat, "Stake", "flag", Banner(slot), {0.0f, 0.12f, 0.0f}, {0.5f, 0.7f, 1.0f});
    // Slots 0 to 3 are finished here, and the scaffold below is for slot 4 alone.
    if (slot != 4) return;
    for (float x : {-0.55f, 0.55f})
        Piece(seat, "Scaffold", "box", "occupy_wood", {x, 0.6f, -0.55f}, {0.06f, 1.0f, 0.06f});
    Piece(seat, "Plank", "box", "occupy_wood", {0.0f, 0.9f, -0.55f}, {1.3f, 0.06f, 0.1f});
}

// The body is centred at half its height, so it stands on y = 0 whatever `height` is.
void BuildKeep(Transform& keep, int slot, float height) {
    Piece(keep, "Body", "bevelled_box", Stone(slot), {0.0f, height * 0.5f, 0.0f},
          {4.0f, height, 4.0f});
    Piece(keep, "Plinth", "bevelled_box", DarkStone(slot), {0.0f, 0.3f, 0.0f}, {4.4f, 0.6f, 4.4f});
    Piece(keep, "Door", "box", "occupy_window", {0.0f, 0.9f, -2.02f}, {1.0f, 1.8f, 0.1f});
    // Measured down from the top, so a taller keep carries its windows up with it while the door
    // stays at the ground.
    for (float x : {-1.1f, 1.1f}) Window(keep, {x, height - 1.4f, -2.02f});
}

// Everything is placed from the top's own origin and nothing depends on the keep's height, so the
// whole group can be lifted by moving one Transform.
void BuildTop(Transform& top, int slot) {
    Piece(top, "Battlements", "crenellated_top", Stone(slot), {0.0f, 0.0f, 0.0f},
          {4.6f, 1.2f, 4.6f});
    Piece(top, "Turret", "cylinder", Stone(slot), {0.0f, 1.2f, 0.0f}, {2.4f, 2.4f, 2.4f});
    Piece(top, "Roof", "cone", Roof(slot), {0.0f, 3.4f, 0.0f}, {3.2f, 2.8f, 3.2f});
    Piece(top, "Flag", "flag", Banner(slot), {0.0f, 4.7f, 0.0f}, {1.4f, 1.6f, 1.0f});
    Window(top, {0.0f, 1.4f, -1.22f}, 0.4f, 0.7f);
}

// The storey is 3.9 wide, slightly narrower than the 4.0 keep, and the wider ledge at its foot
// covers the joint.
void BuildStorey(Transform& storey, int slot, float y) {
    Piece(storey, "Storey", "bevelled_box", Stone(slot), {0.0f, y + 1.25f, 0.0f},
          {3.9f, 2.5f, 3.9f});
    Piece(storey, "Ledge", "box", DarkStone(slot), {0.0f, y + 0.1f, 0.0f}, {4.2f, 0.2f, 4.2f});
    for (float x : {-1.1f, 0.0f, 1.1f}) Window(storey, {x, y + 1.3f, -1.97f}, 0.4f, 0.8f);
}

// Has to agree with the cases of BuildOrnament. The scene builder takes the last index, 5, to be
// the crown.
int OrnamentCount() {
    return 6;
}

// Only the crown reads `topY`. The default case takes 5 and any other number not listed.
void BuildOrnament(Transform& ornament, int slot, int n, float topY) {
    switch (n) {
        case 0:
            Banners(ornament, slot);
            break;
        case 1:
            SideTower(ornament, slot, -3.2f);
            break;
        case 2:
            SideTower(ornament, slot, 3.2f);
            break;
        case 3:
            GateWall(ornament, slot);
            break;
        case 4:
            Pennants(ornament, slot);
            break;
        default:
            Crown(ornament, topY);
            break;
    }
}

// Cases 0 to 5 of BuildLandPiece plus its default, which serves index 6.
int LandPieceCount() {
    return 7;
}

// Offsets are from the slot's centre and `piece` itself stays at that centre. Scaling `piece` up
// from zero therefore also moves its contents outward from the slot.
void BuildLandPiece(Transform& piece, int slot, int k) {
    switch (k) {
        case 0:
            Field(piece, {-15.0f, 0.0f, -4.0f}, "occupy_wheat");
            break;
        case 1:
            House(piece, {14.0f, 0.0f, -3.0f}, slot);
            break;
        case 2:
            // Trees at x = -13, -10.5 and -8, with the middle one set back from z = 7 to 9.
            for (int t = 0; t < 3; ++t)
                Tree(OnObjects(piece),
                     {-13.0f + 2.5f * static_cast<float>(t), 0.0f, 7.0f + (t % 2) * 2.0f}, 1.6f);
            break;
        case 3:
            Windmill(piece, {15.0f, 0.0f, 7.0f});
            break;
        case 4:
            Field(piece, {17.0f, 0.0f, -10.0f}, "occupy_cabbage");
            break;
        case 5:
            Well(piece, {-19.0f, 0.0f, -10.0f});
            break;
        default:
            House(piece, {-20.0f, 0.0f, 2.0f}, slot);
            House(piece, {20.0f, 0.0f, 1.0f}, slot);
            break;
    }
}

// Body is created before Running, and that order is part of the contract, as the two children move
// differently. The horse is at positive z, so the wagon faces +z.
GameObject* BuildWagon(Transform* parent) {
    GameObject* wagon = GameObject::Create("Wagon", parent);
    Transform& w = wagon->GetTransform();
    GameObject* body = GameObject::Create("Body", &w);
    Piece(body->GetTransform(), "Bed", "bevelled_box", "occupy_wood", {0.0f, 1.4f, 0.0f},
          {1.8f, 0.8f, 3.2f});
    // Turned 90 degrees about x, so the cylinder's 2.8 length lies along the wagon.
    Piece(body->GetTransform(), "Cover", "cylinder", "occupy_canvas", {0.0f, 2.0f, 0.0f},
          {1.7f, 2.8f, 1.7f}, {90, 0, 0});
    Piece(body->GetTransform(), "Cargo", "box", "occupy_wheat", {0.0f, 2.1f, -1.7f},
          {1.2f, 0.8f, 0.4f});
    GameObject* running = GameObject::Create("Running", &w);
    // The torus lies flat by default, so each wheel is tipped 90 degrees about z to stand upright.
    // A 1.2 wheel centred at 0.6 just touches the ground.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.1f, 1.1f})
            Piece(running->GetTransform(), "Wheel", "torus", "occupy_wood", {x, 0.6f, z},
                  {1.2f, 1.2f, 1.2f}, {0, 0, 90});
    Piece(running->GetTransform(), "Horse", "bevelled_box", "occupy_horse", {0.0f, 1.6f, 3.2f},
          {0.9f, 1.1f, 2.2f});
    Piece(running->GetTransform(), "HorseHead", "bevelled_box", "occupy_horse", {0.0f, 2.4f, 4.3f},
          {0.6f, 0.9f, 1.0f}, {-30, 0, 0});
    return wagon;
}

// `put` points into the local `scenery`, so all pieces are added first and emitted in the last
// statement.
void BuildCountryside(Transform& root) {
    Scenery scenery;
    const Put put = scenery.Sink();
    // Centred one unit down and two units thick, which brings the grass surface to y = 0.
    put("Grass", "box", "occupy_grass", {60.0f, -1.0f, 5.0f}, {520.0f, 2.0f, 130.0f});
    // Road, river, paths and courtyards overlap, so their tops differ slightly in height: 0.08,
    // 0.10, 0.09 and 0.05. At equal heights they would flicker.
    put("Road", "box", "occupy_road", {60.0f, 0.03f, 0.0f}, {520.0f, 0.1f, 4.0f});
    put("River", "box", "occupy_water", {60.0f, 0.05f, -24.0f}, {520.0f, 0.1f, 9.0f});
    for (int i = 0; i < 5; ++i) {
        // Slot centres at x = -110, -60, -10, 40 and 90. The castles get theirs from
        // OccupyScene::SlotViewX, so the two have to agree for a courtyard to lie under its
        // castle.
        const float x = 50.0f * static_cast<float>(i) - 110.0f;
        put("Path", "box", "occupy_road", {x, 0.04f, 5.0f}, {3.0f, 0.1f, 8.0f});
        put("Courtyard", "cylinder", "occupy_courtyard", {x, 0.02f, 10.0f}, {22.0f, 0.06f, 16.0f});
        put("PathToRiver", "box", "occupy_road", {x + 12.0f, 0.04f, -11.0f}, {3.0f, 0.1f, 22.0f});
        put("Bridge", "bevelled_box", "occupy_wood", {x + 12.0f, 0.35f, -24.0f},
            {4.0f, 0.5f, 11.0f});
        for (float side : {-2.2f, 2.2f})
            put("Rail", "box", "occupy_wood", {x + 12.0f + side, 1.0f, -24.0f},
                {0.25f, 0.8f, 11.0f});
        // Red and white alternate, from 20 units left of the slot to 15 right, with z cycling
        // through -16, -13 and -10.
        for (int f = 0; f < 6; ++f)
            put("Flowers", "sphere", f % 2 ? "occupy_flower_red" : "occupy_flower_white",
                {x - 20.0f + 7.0f * static_cast<float>(f), 0.2f, -16.0f + 3.0f * (f % 3)},
                {1.6f, 0.4f, 1.2f});
        // Each rock is narrower than the last, 1.6, 1.3 and 1.0, and turned 25 degrees further, so
        // the three do not look alike.
        for (int r = 0; r < 3; ++r)
            put("Rock", "bevelled_box", "occupy_rock",
                {x + 22.0f - 4.0f * static_cast<float>(r), 0.4f, 20.0f + 2.0f * r},
                {1.6f - 0.3f * r, 1.0f, 1.3f}, {0, 25.0f * r, 0});
    }
    for (int f = 0; f < 40; ++f)
        put("Fence", "box", "occupy_wood", {-150.0f + 10.0f * static_cast<float>(f), 0.6f, 2.6f},
            {0.25f, 1.2f, 0.25f});
    // Posts run from x = -150 to 240, and the rail covers -155 to 245, five units past each end.
    put("FenceRail", "box", "occupy_wood", {45.0f, 0.9f, 2.6f}, {400.0f, 0.15f, 0.15f});
    // Sizes cycle through 26, 34 and 42. The spheres are centred below the ground so that only a
    // low dome shows, and the far hills are shifted by 17, about half the spacing, to fill the
    // gaps.
    for (int h = 0; h < 14; ++h) {
        const float x = -170.0f + 35.0f * static_cast<float>(h);
        const float size = 26.0f + 8.0f * static_cast<float>(h % 3);
        put("Hill", "sphere", "occupy_hill", {x, -3.0f, 56.0f + 3.0f * (h % 2)},
            {size * 1.5f, size * 0.45f, 12.0f});
        put("FarHill", "sphere", "occupy_far_hill", {x + 17.0f, -2.0f, 66.0f},
            {size * 2.0f, size * 0.8f, 10.0f});
    }
    for (int t = 0; t < 60; ++t) {
        const float x = -160.0f + 6.5f * static_cast<float>(t);
        // Every third tree stands beyond the river at z = -36 or -34; the others alternate between
        // rows at 30 and 42.
        const float z = (t % 3 == 0) ? -36.0f + 2.0f * (t % 2) : (t % 3 == 1 ? 30.0f : 42.0f);
        // Distance past the nearest slot centre to the left, 0 to 50. The added 250, five whole
        // spacings, keeps the value positive, since fmod keeps the sign of its first argument.
        // Behind the castles only 14 to 36 is planted: x = -134 gives 26 and stays, x = -153.5
        // gives 6.5 and is skipped.
        const float slotOffset = std::fmod(x + 110.0f + 250.0f, 50.0f);
        // Woods gather between the slots, leaving each castle's view clear.
        if (z > 0.0f && (slotOffset < 14.0f || slotOffset > 36.0f)) continue;
        Tree(put, {x, 0.0f, z}, 1.4f + 0.3f * static_cast<float>(t % 4));
    }
    for (int c = 0; c < 12; ++c) {
        const float x = -150.0f + 37.0f * static_cast<float>(c);
        put("Cloud", "sphere", "occupy_cloud", {x, 20.0f + 3.0f * (c % 3), 110.0f},
            {14.0f + 3.0f * (c % 2), 4.0f, 4.0f});
    }
    // This is where the objects are made; a piece put after this call would not appear.
    scenery.Emit(root);
}

}  // namespace sc::OccupyArt
