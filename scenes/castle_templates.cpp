/*
 * Builds the castle's pieces in code and hands them to the factory as named templates. Configure
 * registers the art, stores one build function for each piece, then fills the tables of mesh and
 * material names for every design and time of day. The builders share a few helpers: NewFloor
 * makes the body, AddFloorColliders the wall and click area, AddFootholdTrigger the arrival zone
 * and TrapPart a trap's moving part. Pieces start with design 0 in daylight where their look
 * depends on the design.
 */
#include "scenes/castle_templates.h"

#include <functional>

#include <fmt/format.h>

#include "common/game_layers.h"
#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/foothold.h"
#include "gameplay/roller_trap.h"
#include "gameplay/spear_trap.h"
#include "gameplay/trap_collider.h"
#include "scenes/art_objects.h"
#include "scenes/castle_templates_art.h"
#include "stage/castle.h"
#include "stage/castle_factory.h"
#include "stage/castle_moving_ladder.h"

namespace sc {

namespace {

using ArtObjects::Child;
using ArtObjects::Draw;

// Taken from the art's tower size; the colliders use it for every design.
constexpr float kHalf = CastleTemplatesArt::kTowerHalf;
constexpr float kFloor = CastleFactory::kFloorHeight;
constexpr int kMovingRungs = 7;

// Size and centre are in the object's own space; a trigger reports contact without blocking.
BoxCollider& AddBox(GameObject& object, const glm::vec3& size, const glm::vec3& center,
                    bool trigger) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    box.SetIsTrigger(trigger);
    return box;
}

// A floor: the Castle component, the body (`FloorChildren::kBody`), and the colliders every floor
// carries: the wall projectiles strike ("Terrain") and the area the editor's clicks find
// ("Castle").
GameObject* NewFloor(const char* name, CASTLE_CATEGORY kind, const std::string& bodyMesh) {
    GameObject* floor = GameObject::Create(name);
    floor->AddComponent<Castle>().m_castleCategory = kind;
    // The child's name is part of the contract with FloorChildren::kBody, so rename both together.
    Draw(*Child(*floor, "Body"), bodyMesh, CastleTemplatesArt::CastleMaterial(0, "day"));
    return floor;
}

// Both boxes stand on the floor's origin and reach up to `height`, hence the centre at half of it.
void AddFloorColliders(GameObject& floor, float height = kFloor) {
    const glm::vec3 size{2 * kHalf, height, 2 * kHalf};
    const glm::vec3 center{0, height * 0.5f, 0};
    // Wall and click area are separate children because each needs a layer of its own, and the
    // wall is solid while the click area is a trigger.
    GameObject* wall = Child(floor, "Wall");
    wall->SetLayer(GameLayers::kTerrain);
    wall->SetTag("Terrain");
    AddBox(*wall, size, center, false);
    GameObject* click = Child(floor, "ClickArea");
    click->SetLayer(GameLayers::kCastle);
    AddBox(*click, size, center, true);
}

// The knight reaches a foothold when his head comes up to its floor.
void AddFootholdTrigger(GameObject& floor) {
    floor.AddComponent<Foothold>();
    // Centred at 1.6 and 1 high, the trigger spans 1.1 to 2.1 above the floor's origin. It sits on
    // the same object as the Foothold component.
    AddBox(floor, {6.0f, 1.0f, 6.0f}, {0, 1.6f, 0}, true);
}

GameObject* Brick() {
    GameObject* floor =
        NewFloor("Castle", CASTLE_CATEGORY::CASTLE, CastleTemplatesArt::MeshName(0, "brick"));
    AddFloorColliders(*floor);
    return floor;
}

GameObject* CastleTop() {
    GameObject* top =
        NewFloor("CastleTop", CASTLE_CATEGORY::FOOTHOLD, CastleTemplatesArt::MeshName(0, "top"));
    Draw(*Child(*top, "Flag", {0.8f, 0.0f, -0.8f}), "castle_flag", "castle_flag");
    AddFootholdTrigger(*top);
    // 2.4 is the top's drawn height: a block of 1.4 plus battlements of 1.0.
    AddFloorColliders(*top, 2.4f);
    return top;
}

// Drawn on the root itself, with no Castle component and no colliders, unlike the floors.
GameObject* BasePiece() {
    GameObject* base = GameObject::Create("CastleBase");
    Draw(*base, "castle_base", CastleTemplatesArt::CastleMaterial(0, "day"));
    return base;
}

GameObject* FootholdBody() {
    GameObject* body = NewFloor("FootHold", CASTLE_CATEGORY::FOOTHOLD,
                                CastleTemplatesArt::MeshName(0, "foothold"));
    AddFootholdTrigger(*body);
    // 2.5 is the drawn height: a block of 1.9 plus battlements of 0.6. Change it together with
    // FootholdMesh.
    AddFloorColliders(*body, 2.5f);
    return body;
}

// The balcony is scenery here: a body without collider or component.
GameObject* FootholdFloor() {
    GameObject* piece = GameObject::Create("FootHoldFloor");
    Draw(*Child(*piece, "Body"), CastleTemplatesArt::MeshName(0, "foothold_floor"),
         CastleTemplatesArt::CastleMaterial(0, "day"));
    return piece;
}

// The ladder object stands at the middle of its floor; its rails span the floor.
GameObject* LadderNamed(const char* name, const char* mesh) {
    GameObject* ladder = GameObject::Create(name);
    // The rail mesh starts at y = 0, so half a floor down brings its foot to the floor's base.
    Draw(*Child(*ladder, "Rails", {0, -kFloor * 0.5f, 0}), mesh,
         CastleTemplatesArt::LadderMaterial(0, "day"));
    return ladder;
}

// Rungs are separate objects, unlike those of the fixed ladders, so that the mover can shift them
// between its bottom and top.
GameObject* MovingLadder() {
    GameObject* ladder = GameObject::Create("MovingLadder");
    ladder->SetLayer(GameLayers::kMovingLadder);
    // One trigger covers the whole ladder; the rungs carry the layer but no collider.
    AddBox(*ladder, {0.9f, kFloor, 0.4f}, glm::vec3(0), true);
    Draw(*Child(*ladder, "Rails", {0, -kFloor * 0.5f, 0}), "castle_ladder_rails", "moving_ladder");
    auto& mover = ladder->AddComponent<CastleMovingLadder>();
    mover.m_fBottom = -kFloor * 0.5f;
    mover.m_fTop = kFloor * 0.5f;
    for (int k = 0; k < kMovingRungs; ++k) {
        // Rungs sit in the middle of seven equal parts: the first 1/14 of a floor above the
        // bottom, the last 13/14. The half gaps at both ends keep the spacing even where one floor
        // meets the next.
        const float y = mover.m_fBottom + kFloor * (static_cast<float>(k) + 0.5f) / kMovingRungs;
        GameObject* rung = Child(*ladder, "Rung", {0, y, -0.02f});
        rung->SetLayer(GameLayers::kMovingLadder);
        Draw(*rung, "castle_ladder_rung", "moving_ladder");
        // The mover knows its rungs through this list alone, so a rung left out would stand still.
        mover.m_rungs.emplace_back(rung);
    }
    return ladder;
}

// A moving trap part: drawn, colliding with the knight, and moved kinematically.
GameObject* TrapPart(GameObject& trap, const char* name, const glm::vec3& local, const char* mesh,
                     const char* material, const glm::vec3& box) {
    GameObject* part = Child(trap, name, local);
    auto& renderer = Draw(*part, mesh, material);
    AddBox(*part, box, glm::vec3(0), false);
    // Kinematic and without gravity: scripts place the part, and physics neither drops it nor
    // pushes it away.
    auto& body = part->AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    // The trap must already carry its SpearTrap or RollerTrap when this runs, because the result
    // is used at once.
    auto* component = trap.GetComponent<Trap>();
    component->m_mesh = &renderer;
    // The collider is on the child and the trap logic on the parent, so the reporter links them
    // both ways.
    auto& reporter = part->AddComponent<TrapCollider>();
    reporter.m_trap = component;
    component->m_trapColliders.emplace_back(&reporter);
    return part;
}

GameObject* SpearTrapFloor() {
    GameObject* trap =
        NewFloor("SpearTrap", CASTLE_CATEGORY::SPEAR, CastleTemplatesArt::MeshName(0, "spear"));
    // Added before TrapPart, which looks the trap component up.
    auto& spear = trap->AddComponent<SpearTrap>();
    spear.m_fPushBackSpeed = 2.0f;
    spear.m_fWaitTime = 1.0f;
    TrapPart(*trap, "Spear", {0, 1.25f, 0.3f}, "castle_spear", "trap_metal", {0.3f, 0.3f, 3.4f});
    // Half a unit in front of the tower face at the spear's height, in the trap's own space.
    trap->GetComponent<Trap>()->m_transformBroken =
        Child(*trap, "BrokenPoint", {0, 1.25f, kHalf + 0.5f});
    AddFloorColliders(*trap);
    return trap;
}

GameObject* RollerTrapFloor() {
    // The roller hangs outside the wall, so its floor is drawn with the ordinary brick mesh.
    GameObject* trap =
        NewFloor("RollerTrap", CASTLE_CATEGORY::ROLLER, CastleTemplatesArt::MeshName(0, "brick"));
    trap->AddComponent<RollerTrap>().m_fRollerSpeed = 0.5f;
    TrapPart(*trap, "Roller", {0, 1.25f, kHalf + 0.6f}, "castle_roller", "trap_wood",
             {4.4f, 0.9f, 0.9f});
    // The same spot as the roller itself; move the two together.
    trap->GetComponent<Trap>()->m_transformBroken =
        Child(*trap, "BrokenPoint", {0, 1.25f, kHalf + 0.6f});
    AddFloorColliders(*trap);
    return trap;
}

// Window, banner and side decorations all start as this one object with variant 0; the factory's
// mesh tables hold the others.
GameObject* Decoration(const char* name) {
    GameObject* deco = GameObject::Create(name);
    Draw(*deco, CastleTemplatesArt::MeshName(0, "deco_0"),
         CastleTemplatesArt::CastleMaterial(0, "day"));
    return deco;
}

// Templates build unparented and are then put under the parent they were asked for.
ObjectTemplate Template(const char* name, std::function<GameObject*()> build) {
    // The build function is kept and run on each request, so every call yields a new object. A
    // null parent leaves it at the root.
    return ObjectTemplate{name, [build = std::move(build)](Transform* parent) {
                              GameObject* object = build();
                              if (parent) object->GetTransform().SetParent(parent, false);
                              return object;
                          }};
}

void ConfigureMeshes(CastleFactory& f) {
    using CastleTemplatesArt::MeshName;
    // One list for each design, in design order; kDesignCount must not exceed these four.
    std::vector<std::string>* decos[4] = {&f.m_mesh_castleDeco_01, &f.m_mesh_castleDeco_02,
                                          &f.m_mesh_castleDeco_03, &f.m_mesh_castleDeco_04};
    for (int d = 0; d < CastleFactory::kDesignCount; ++d) {
        const auto i = static_cast<std::size_t>(d);
        f.m_mesh_castleBrick[i] = MeshName(d, "brick");
        f.m_mesh_castleFloor[i] = MeshName(d, "floor");
        f.m_mesh_castleTop[i] = MeshName(d, "top");
        f.m_mesh_castleFootHold[i] = MeshName(d, "foothold");
        f.m_mesh_castleFootHold_Floor[i] = MeshName(d, "foothold_floor");
        f.m_mesh_castleSpearTrap[i] = MeshName(d, "spear");
        // The flag is the same for every design, so its name carries no number.
        f.m_mesh_castleFlag[i] = "castle_flag";
        f.m_mesh_castleSideDeco[i] = MeshName(d, "sidedeco");
        // Cleared first because the variants are appended; the fixed slots above are simply
        // overwritten, so configuring again adds no duplicates.
        decos[d]->clear();
        for (int v = 0; v < CastleTemplatesArt::kDecoVariants; ++v)
            decos[d]->push_back(MeshName(d, fmt::format("deco_{}", v)));
    }
}

// One slot for each design in each table, with the time words spelled as the art registers them; a
// different spelling would name a material nobody set.
void ConfigureMaterials(CastleFactory& f) {
    using CastleTemplatesArt::CastleMaterial;
    using CastleTemplatesArt::LadderMaterial;
    for (int d = 0; d < CastleFactory::kDesignCount; ++d) {
        const auto i = static_cast<std::size_t>(d);
        f.m_material_castleMat_day[i] = CastleMaterial(d, "day");
        f.m_material_castleMat_sunset[i] = CastleMaterial(d, "sunset");
        f.m_material_castleMat_night[i] = CastleMaterial(d, "night");
        f.m_material_ladderMat_day[i] = LadderMaterial(d, "day");
        f.m_material_ladderMat_sunset[i] = LadderMaterial(d, "sunset");
        f.m_material_ladderMat_night[i] = LadderMaterial(d, "night");
    }
}

}  // namespace

void CastleTemplates::Configure(CastleFactory& f) {
    // Comes first so that the names used below are in the libraries before any template is built.
    CastleTemplatesArt::Register();
    using F = CastleFactory;
    f.m_tmpl_castles[F::kBrickPiece] = Template("Castle", Brick);
    f.m_tmpl_castles[F::kTopPiece] = Template("CastleTop", CastleTop);
    f.m_tmpl_castles[F::kBasePiece] = Template("CastleBase", BasePiece);
    f.m_tmpl_footHolds[F::kFootholdBody] = Template("FootHold", FootholdBody);
    f.m_tmpl_footHolds[F::kFootholdFloor] = Template("FootHoldFloor", FootholdFloor);
    // Normal and side ladders share a mesh and differ here in name; the short one has its own
    // mesh.
    f.m_tmpl_ladders[F::kNormalLadder] =
        Template("Ladder", [] { return LadderNamed("Ladder", "ladder"); });
    f.m_tmpl_ladders[F::kSideLadder] =
        Template("SideLadder", [] { return LadderNamed("SideLadder", "ladder"); });
    f.m_tmpl_ladders[F::kShortLadder] =
        Template("ShortLadder", [] { return LadderNamed("ShortLadder", "castle_ladder_short"); });
    f.m_tmpl_ladders[F::kMovingLadderPiece] = Template("MovingLadder", MovingLadder);
    f.m_tmpl_traps[F::kSpearTrapFloor] = Template("SpearTrap", SpearTrapFloor);
    f.m_tmpl_traps[F::kRollerTrapFloor] = Template("RollerTrap", RollerTrapFloor);
    f.m_tmpl_decos = Template("Deco", [] { return Decoration("Deco"); });
    f.m_tmpl_sideDecos = Template("SideDeco", [] { return Decoration("SideDeco"); });
    ConfigureMeshes(f);
    ConfigureMaterials(f);
}

}  // namespace sc
