/*
 * Builds a castle tower floor by floor from templates and dresses each piece for the current
 * design and stage category. SetCastleCategory comes first, since the choice of meshes and
 * materials reads both values. CreateCastleFloor then starts a castle by clearing the foothold
 * list, which CreateFootHold fills and the wall decorations read, so floors must be built from the
 * bottom up. Each builder gets a placed floor from NewFloor, adds its parts and records the ladder
 * in the floor's Castle component. A builder returns null when its floor cannot be made, while a
 * missing part leaves the floor standing without it.
 */
#include "stage/castle_factory.h"

#include <algorithm>

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "gameplay/trap.h"
#include "stage/castle.h"

namespace sc {

namespace {
// Ladder places are local to the floor, so a turned floor carries its ladder round with it.
const glm::vec3 kLadderLocal{0.0f, 1.25f, 2.15f};
// The ground floor's ladder hangs 2.5 units higher than the others.
const glm::vec3 kCastleFloorLadderLocal{0.0f, 3.75f, 2.15f};
// The same height and distance from the tower's axis as kLadderLocal, but on the -x side instead
// of +z.
const glm::vec3 kFootholdSideLadderLocal{-2.15f, 1.25f, 0.0f};

glm::quat Yaw(float degrees) {
    return Transform::QuatFromEuler({0.0f, degrees, 0.0f});
}

// A null floor gives null, which SetMeshAndMat in turn takes as nothing to dress, so builders can
// chain these calls without checks.
Transform* Body(GameObject* floor) {
    return floor ? floor->GetTransform().GetChild(FloorChildren::kBody) : nullptr;
}

GameObject* BodyObject(GameObject* floor) {
    Transform* body = Body(floor);
    return body ? &body->GetGameObject() : nullptr;
}
}  // namespace

void CastleFactory::SetCastleCategory(int iCastleDesign, STAGE_CATEGORY stageCategory) {
    m_iCastleDesign = iCastleDesign;
    m_stageCategory = stageCategory;
    // A number out of range is reported but kept as given; DesignSlot clamps it on each use, so -1
    // builds design 0.
    if (iCastleDesign < 0 || iCastleDesign >= kDesignCount)
        Log::Error("CastleFactory: castle design {} is not one of 0-{}; building design {}",
                   iCastleDesign, kDesignCount - 1, DesignSlot());
}

int CastleFactory::DesignSlot() const {
    return std::clamp(m_iCastleDesign, 0, kDesignCount - 1);
}

bool CastleFactory::IsValidLadder(LADDER_CATEGORY ladderCategory) {
    return ladderCategory == LADDER_CATEGORY::NORMAL || ladderCategory == LADDER_CATEGORY::MOVE;
}

// Looked up on each call rather than cached, so no pointer to an earlier level's container is
// held.
Transform* CastleFactory::CastleContainer() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    Transform* castle = ChildAt(root, LevelChildren::kCastle);
    if (!castle)
        Log::Error("CastleFactory: the level scene has no \"Castle\" container to build in");
    return castle;
}

GameObject* CastleFactory::NewFloor(const ObjectTemplate& tmpl, int iIdx, bool bFaceLeft) {
    // Checked before anything is created, so a missing container does not leave a loose floor in
    // the scene.
    if (!CastleContainer()) return nullptr;
    GameObject* floor = Instantiate(tmpl);
    if (!floor) return nullptr;
    SetBrickInit(floor, iIdx, bFaceLeft);
    return floor;
}

// A piece starts where its floor stands (decorations and the foothold's floor stay there;
// ladders move on to their own place on the floor).
GameObject* CastleFactory::AddChildPiece(const ObjectTemplate& tmpl, GameObject* floor,
                                         const glm::quat& worldRotation) {
    Transform& parent = floor->GetTransform();
    return Instantiate(tmpl, parent.Position(), worldRotation, &parent);
}

void CastleFactory::SetBrickInit(GameObject* brick, int iIdx, bool bFaceLeft) {
    if (!brick) return;
    Transform& t = brick->GetTransform();
    // Parenting comes first because the position and rotation below are relative to the container.
    if (Transform* container = CastleContainer()) t.SetParent(container, false);
    t.SetLocalPosition({0.0f, kFloorHeight * static_cast<float>(iIdx), 0.0f});
    // A floor facing left is not turned; one facing right gets a yaw of -90 degrees. Parts placed
    // in local coordinates follow this turn.
    t.SetLocalRotation(bFaceLeft ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : Yaw(-90.0f));
    if (auto* castle = brick->GetComponent<Castle>()) {
        castle->SetIndex(iIdx);
        castle->SetFaceLeft(bFaceLeft);
    } else {
        Log::Error("CastleFactory: floor '{}' at index {} has no Castle component", brick->Name(),
                   iIdx);
    }
}

void CastleFactory::SetMeshAndMat(GameObject* targetObj, const std::string& mesh, int iCastleDesign,
                                  STAGE_CATEGORY stageCategory) {
    if (!targetObj) return;
    auto* renderer = targetObj->GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("CastleFactory: '{}' has no mesh renderer for mesh '{}'", targetObj->Name(),
                   mesh);
        return;
    }
    renderer->mesh = mesh;
    // Clamped here as well, because the builders pass the design number as it was given, not the
    // slot.
    const int design = std::clamp(iCastleDesign, 0, kDesignCount - 1);
    // The mesh has already been replaced at this point; a category outside these three would keep
    // the template's material.
    switch (stageCategory) {
        case STAGE_CATEGORY::NORMAL:
            renderer->material = m_material_castleMat_day[design];
            break;
        case STAGE_CATEGORY::RARE:
            renderer->material = m_material_castleMat_sunset[design];
            break;
        case STAGE_CATEGORY::EPIC:
            renderer->material = m_material_castleMat_night[design];
            break;
    }
}

const std::string& CastleFactory::LadderMaterial() const {
    const int design = DesignSlot();
    switch (m_stageCategory) {
        case STAGE_CATEGORY::RARE:
            return m_material_ladderMat_sunset[design];
        case STAGE_CATEGORY::EPIC:
            return m_material_ladderMat_night[design];
        // Day materials are also the fallback for a category value outside the enum, so a
        // reference is returned on every path.
        case STAGE_CATEGORY::NORMAL:
            break;
    }
    return m_material_ladderMat_day[design];
}

// Accepts null, so builders can pass on the result of AddChildPiece unchecked.
void CastleFactory::SetLadderMat(GameObject* ladder) {
    if (!ladder) return;
    // A ladder template may draw its rails and rungs on several children.
    for (MeshRenderer* renderer : ladder->GetComponentsInChildren<MeshRenderer>(true))
        renderer->material = LadderMaterial();
}

// For design 2 only the body moves, 0.6 units along x and z, with x mirrored by the facing;
// ladders and decorations are children of the floor itself and stay put. The position is set, not
// added to, so a repeated call changes nothing.
void CastleFactory::SpiralCastleScalingCheck(GameObject* castle, bool bFaceLeft) {
    if (m_iCastleDesign != 2) return;
    if (Transform* body = Body(castle))
        body->SetLocalPosition(bFaceLeft ? glm::vec3(0.6f, 0.0f, -0.6f)
                                         : glm::vec3(-0.6f, 0.0f, -0.6f));
}

bool CastleFactory::isFoothold(int iIdx) const {
    return std::find(m_iFootholdIdxList.begin(), m_iFootholdIdxList.end(), iIdx) !=
           m_iFootholdIdxList.end();
}

GameObject* CastleFactory::CreateLadder(LADDER_CATEGORY ladderCategory, GameObject* castleBrick) {
    if (!castleBrick) return nullptr;
    // Walls and traps have checked the kind before they get here; this covers a direct call.
    if (!IsValidLadder(ladderCategory)) {
        Log::Error("CastleFactory: ladder kind {} is not valid on floor '{}'",
                   static_cast<int>(ladderCategory), castleBrick->Name());
        return nullptr;
    }
    const bool moving = ladderCategory == LADDER_CATEGORY::MOVE;
    // The floor's own world rotation is passed, so the ladder starts with no turn relative to its
    // floor.
    GameObject* ladder = AddChildPiece(m_tmpl_ladders[moving ? kMovingLadderPiece : kNormalLadder],
                                       castleBrick, castleBrick->GetTransform().Rotation());
    if (!ladder) return nullptr;
    // The moving ladder keeps the look of its template: it must read as a hazard.
    if (!moving) SetLadderMat(ladder);
    ladder->GetTransform().SetLocalPosition(kLadderLocal);
    return ladder;
}

// The kind is recorded even when no ladder could be made, so LadderCategory alone does not prove
// that LadderObject is set.
void CastleFactory::AttachLadder(GameObject* floor, LADDER_CATEGORY ladderCategory) {
    GameObject* ladder = CreateLadder(ladderCategory, floor);
    if (auto* castle = floor->GetComponent<Castle>()) {
        castle->SetLadder(ladder, ladderCategory);
    }
}

GameObject* CastleFactory::CreateCastleFloor() {
    // Indices left over from the previous castle would suppress or limit decorations in the new
    // one.
    m_iFootholdIdxList.clear();
    GameObject* floor = NewFloor(m_tmpl_castles[kBrickPiece], 0, true);
    if (!floor) return nullptr;
    GameObject* ladder =
        AddChildPiece(m_tmpl_ladders[kNormalLadder], floor, floor->GetTransform().Rotation());
    if (ladder) ladder->GetTransform().SetLocalPosition(kCastleFloorLadderLocal);
    if (auto* castle = floor->GetComponent<Castle>()) {
        castle->SetLadder(ladder, LADDER_CATEGORY::NORMAL);
    }
    floor->SetName(kCastleFloorName);
    // NewFloor placed the piece in the castle container. It now moves under the scene root, so the
    // ground floor is not among the container's children.
    if (Transform* root = TolvekUtils::GetLevelSceneRoot())
        floor->GetTransform().SetParent(root, true);
    SetLadderMat(ladder);
    SetMeshAndMat(BodyObject(floor), m_mesh_castleFloor[DesignSlot()], m_iCastleDesign,
                  m_stageCategory);
    SpiralCastleScalingCheck(floor, true);
    return floor;
}

// Slots count from 0 and the lists from 01, so slot 1 takes list 02.
const std::vector<std::string>& CastleFactory::DecoVariants() const {
    switch (DesignSlot()) {
        case 1:
            return m_mesh_castleDeco_02;
        case 2:
            return m_mesh_castleDeco_03;
        case 3:
            return m_mesh_castleDeco_04;
        default:
            return m_mesh_castleDeco_01;
    }
}

// Chooses by index: 0 gets the base piece, odd floors a wall decoration, multiples of 4 a side
// decoration, and 2, 6, 10 and so on stay plain. With a foothold at 4, floor 5 gets nothing; with
// one at 5, floor 7 is decorated but not with the first variant.
void CastleFactory::AddWallDecoration(GameObject* brick, int iIdx, bool bFaceLeft) {
    const glm::quat brickRotation = brick->GetTransform().Rotation();
    if (iIdx == 0) {
        AddChildPiece(m_tmpl_castles[kBasePiece], brick, brickRotation);
        return;
    }
    if (iIdx % 2 == 1) {
        // Looks at the floor below, which must already be built for its foothold to be in the
        // list.
        if (isFoothold(iIdx - 1)) return;
        const std::vector<std::string>& variants = DecoVariants();
        // The first variant never stands two floors above a foothold.
        const int first = isFoothold(iIdx - 2) ? 1 : 0;
        // When the first variant is barred, a list with a single entry has nothing to offer and
        // the wall stays plain.
        if (static_cast<int>(variants.size()) <= first) {
            Log::Error("CastleFactory: design {} has no decoration variant for floor {}",
                       DesignSlot(), iIdx);
            return;
        }
        const int pick = Random::Shared().Range(first, static_cast<int>(variants.size()));
        // The turn is added to the floor's own. Relative to the container, a floor facing left
        // gives 0 - 90 = -90 degrees and one facing right gives -90 + 90 = 0, so the decoration
        // points a quarter turn away from its floor.
        GameObject* deco =
            AddChildPiece(m_tmpl_decos, brick, brickRotation * Yaw(bFaceLeft ? -90.0f : 90.0f));
        SetMeshAndMat(deco, variants[static_cast<std::size_t>(pick)], m_iCastleDesign,
                      m_stageCategory);
        return;
    }
    if (iIdx % 4 == 0) {
        GameObject* side = AddChildPiece(m_tmpl_sideDecos, brick, brickRotation);
        SetMeshAndMat(side, m_mesh_castleSideDeco[DesignSlot()], m_iCastleDesign, m_stageCategory);
    }
}

// The shared last steps of walls and traps. The body must be fetched from a finished floor, and
// floor must not be null, since AttachLadder reads its components.
void CastleFactory::FinishTrapOrWall(GameObject* floor, bool bFaceLeft,
                                     LADDER_CATEGORY ladderCategory, const std::string& bodyMesh) {
    SetMeshAndMat(BodyObject(floor), bodyMesh, m_iCastleDesign, m_stageCategory);
    AttachLadder(floor, ladderCategory);
    SpiralCastleScalingCheck(floor, bFaceLeft);
}

GameObject* CastleFactory::CreateCastleWall(int iIdx, bool bFaceLeft,
                                            LADDER_CATEGORY ladderCategory) {
    // Checked before NewFloor, so a bad kind leaves no half-built floor behind.
    if (!IsValidLadder(ladderCategory)) {
        Log::Error("CastleFactory: wall {} not built: ladder kind {} is not valid", iIdx,
                   static_cast<int>(ladderCategory));
        return nullptr;
    }
    GameObject* brick = NewFloor(m_tmpl_castles[kBrickPiece], iIdx, bFaceLeft);
    if (!brick) return nullptr;
    if (Transform* body = Body(brick)) {
        // Draws 0 to 3, giving 0, 90, 180 or 270 degrees, so that equal bricks look different.
        // Only the body turns; turning the floor would take the ladder and decorations along.
        const int quarterTurns = Random::Shared().Range(0, 4);
        body->SetLocalRotation(body->LocalRotation() *
                               Yaw(90.0f * static_cast<float>(quarterTurns)));
    }
    AddWallDecoration(brick, iIdx, bFaceLeft);
    FinishTrapOrWall(brick, bFaceLeft, ladderCategory, m_mesh_castleBrick[DesignSlot()]);
    return brick;
}

GameObject* CastleFactory::CreateSpearTrap(int iIdx, bool bFaceLeft,
                                           LADDER_CATEGORY ladderCategory) {
    if (!IsValidLadder(ladderCategory)) {
        Log::Error("CastleFactory: spear trap {} not built: ladder kind {} is not valid", iIdx,
                   static_cast<int>(ladderCategory));
        return nullptr;
    }
    GameObject* trap = NewFloor(m_tmpl_traps[kSpearTrapFloor], iIdx, bFaceLeft);
    if (!trap) return nullptr;
    // The trap keeps its own copy of the facing, beside the one SetBrickInit stored in Castle.
    if (auto* component = trap->GetComponent<Trap>()) component->m_bFaceLeft = bFaceLeft;
    FinishTrapOrWall(trap, bFaceLeft, ladderCategory, m_mesh_castleSpearTrap[DesignSlot()]);
    return trap;
}

GameObject* CastleFactory::CreateRollerTrap(int iIdx, bool bFaceLeft,
                                            LADDER_CATEGORY ladderCategory) {
    if (!IsValidLadder(ladderCategory)) {
        Log::Error("CastleFactory: roller trap {} not built: ladder kind {} is not valid", iIdx,
                   static_cast<int>(ladderCategory));
        return nullptr;
    }
    GameObject* trap = NewFloor(m_tmpl_traps[kRollerTrapFloor], iIdx, bFaceLeft);
    if (!trap) return nullptr;
    Transform& floor = trap->GetTransform();
    // Makes sure the roller's slot exists before GetChild's result is dereferenced.
    if (floor.ChildCount() > FloorChildren::kTrapPart) {
        Transform& roller = *floor.GetChild(FloorChildren::kTrapPart);
        // Rotation and position are set in world space, so the floor's own turn does not affect
        // them: the roller starts 1.25 above its floor at z -3.5 whichever way the floor faces.
        // The sideways step below then depends on the facing.
        roller.SetRotation(Yaw(180.0f));
        roller.SetPosition({0.0f, floor.Position().y + 1.25f, -3.5f});
        const glm::vec3 side = bFaceLeft ? -roller.Right() : roller.Right();
        roller.Translate(side);
    } else {
        Log::Error("CastleFactory: roller trap '{}' has no roller", trap->Name());
    }
    if (auto* component = trap->GetComponent<Trap>()) component->m_bFaceLeft = bFaceLeft;
    FinishTrapOrWall(trap, bFaceLeft, ladderCategory, m_mesh_castleBrick[DesignSlot()]);
    return trap;
}

GameObject* CastleFactory::CreateFootHold(int iIdx, bool bFaceLeft) {
    GameObject* body = NewFloor(m_tmpl_footHolds[kFootholdBody], iIdx, bFaceLeft);
    if (!body) return nullptr;
    // Added only once the floor exists, so a failed foothold does not change the decorations above
    // it.
    m_iFootholdIdxList.push_back(iIdx);
    // Copied now because the body is turned back further down; the pieces must be created while it
    // still has this rotation, which leaves them unturned relative to it.
    const glm::quat bodyRotation = body->GetTransform().Rotation();
    GameObject* shortLadder = AddChildPiece(m_tmpl_ladders[kShortLadder], body, bodyRotation);
    GameObject* sideLadder = AddChildPiece(m_tmpl_ladders[kSideLadder], body, bodyRotation);
    if (shortLadder) shortLadder->GetTransform().SetLocalPosition(kLadderLocal);
    // The two ladders swap places with the facing. Facing left, the short one stands at +z and the
    // side one at -x; facing right, it is the other way round.
    if (bFaceLeft) {
        if (sideLadder) {
            sideLadder->GetTransform().SetLocalRotation(Yaw(-90.0f));
            sideLadder->GetTransform().SetLocalPosition(kFootholdSideLadderLocal);
        }
    } else {
        if (sideLadder) {
            sideLadder->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            sideLadder->GetTransform().SetLocalPosition(kLadderLocal);
        }
        if (shortLadder) {
            shortLadder->GetTransform().SetLocalRotation(Yaw(90.0f));
            shortLadder->GetTransform().SetLocalPosition(kFootholdSideLadderLocal);
        }
    }
    SetLadderMat(shortLadder);
    SetLadderMat(sideLadder);
    SetMeshAndMat(BodyObject(body), m_mesh_castleFootHold[DesignSlot()], m_iCastleDesign,
                  m_stageCategory);
    GameObject* floorPiece = AddChildPiece(m_tmpl_footHolds[kFootholdFloor], body, bodyRotation);
    // The body ends up unturned for both facings and its children swing back with it. The facing
    // now lives in the ladder places above and in the floor piece's own turn below.
    body->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (floorPiece && !bFaceLeft) floorPiece->GetTransform().SetLocalRotation(Yaw(-90.0f));
    SetMeshAndMat(BodyObject(floorPiece), m_mesh_castleFootHold_Floor[DesignSlot()],
                  m_iCastleDesign, m_stageCategory);
    // The body counts as facing left because it is no longer turned, while the floor piece still
    // follows the real facing.
    SpiralCastleScalingCheck(body, true);
    SpiralCastleScalingCheck(floorPiece, bFaceLeft);
    if (auto* castle = body->GetComponent<Castle>()) {
        // Only the short ladder is recorded as the floor's ladder; the side ladder is reachable
        // just as a child.
        castle->SetLadder(shortLadder, LADDER_CATEGORY::NORMAL);
    }
    return body;
}

GameObject* CastleFactory::CreateCastleTop(int iIdx, bool bFaceLeft) {
    GameObject* top = NewFloor(m_tmpl_castles[kTopPiece], iIdx, bFaceLeft);
    if (!top) return nullptr;
    const int design = DesignSlot();
    SetMeshAndMat(BodyObject(top), m_mesh_castleTop[design], m_iCastleDesign, m_stageCategory);
    Transform& t = top->GetTransform();
    if (t.ChildCount() > FloorChildren::kFlag) {
        Transform& flag = *t.GetChild(FloorChildren::kFlag);
        if (auto* renderer = flag.GetGameObject().GetComponent<MeshRenderer>())
            renderer->mesh = m_mesh_castleFlag[design];
        // Designs 0 and 1 place the flag themselves, and design 0 mirrors x by the facing. Other
        // designs keep the template's position.
        if (design == 0)
            flag.SetLocalPosition(bFaceLeft ? glm::vec3(-1.0f, 0.0f, 1.0f)
                                            : glm::vec3(1.0f, 0.0f, 1.0f));
        else if (design == 1)
            flag.SetLocalPosition(glm::vec3(0.0f));
    } else {
        Log::Error("CastleFactory: castle top '{}' has no flag", top->Name());
    }
    GameObject* ladder = AddChildPiece(m_tmpl_ladders[kShortLadder], top, t.Rotation());
    if (ladder) {
        ladder->GetTransform().SetLocalPosition(kLadderLocal);
        SetLadderMat(ladder);
    }
    if (auto* castle = top->GetComponent<Castle>()) {
        // Stored even when null, so a top without a ladder reports none.
        castle->SetLadder(ladder, LADDER_CATEGORY::NORMAL);
    }
    SpiralCastleScalingCheck(top, bFaceLeft);
    return top;
}

}  // namespace sc
