#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/game_types.h"
#include "common/singleton.h"
#include "engine/core/object_template.h"
#include "levels/level_data.h"

namespace sc {

class GameObject;
class Transform;

// Builds the castle tower one floor at a time from the templates, meshes and materials the
// level scene gives it. Meshes and materials are names of the mesh and material libraries;
// the per-design arrays are indexed by castle design (0-3).
class CastleFactory : public Singleton<CastleFactory> {
  public:
    static constexpr int kDesignCount = 4;
    static constexpr float kFloorHeight = LevelData::kFloorHeight;
    // The name of the ground floor CreateCastleFloor puts under the tower.
    static constexpr const char* kCastleFloorName = "CastleFloor";
    using DesignMeshes = std::array<std::string, kDesignCount>;
    using DesignMaterials = std::array<std::string, kDesignCount>;

    // The places in the template arrays below.
    // m_tmpl_castles: the brick (castle floor and walls), the castle top, the base piece of a
    // wall at index 0.
    enum CastlePiece : std::size_t { kBrickPiece, kTopPiece, kBasePiece, kCastlePieceCount };
    enum FootholdPiece : std::size_t { kFootholdBody, kFootholdFloor, kFootholdPieceCount };
    // m_tmpl_ladders: the short ladder stands on the top and the footholds.
    enum LadderPiece : std::size_t {
        kNormalLadder,
        kSideLadder,
        kShortLadder,
        kMovingLadderPiece,
        kLadderPieceCount
    };
    enum TrapPiece : std::size_t { kSpearTrapFloor, kRollerTrapFloor, kTrapPieceCount };

    std::array<ObjectTemplate, kCastlePieceCount> m_tmpl_castles;
    std::array<ObjectTemplate, kFootholdPieceCount> m_tmpl_footHolds;
    std::array<ObjectTemplate, kLadderPieceCount> m_tmpl_ladders;
    std::array<ObjectTemplate, kTrapPieceCount> m_tmpl_traps;
    ObjectTemplate m_tmpl_decos;
    ObjectTemplate m_tmpl_sideDecos;

    DesignMeshes m_mesh_castleBrick;
    DesignMeshes m_mesh_castleFloor;
    DesignMeshes m_mesh_castleTop;
    DesignMeshes m_mesh_castleFootHold;
    DesignMeshes m_mesh_castleFootHold_Floor;
    DesignMeshes m_mesh_castleSpearTrap;
    DesignMeshes m_mesh_castleFlag;
    std::vector<std::string> m_mesh_castleDeco_01;
    std::vector<std::string> m_mesh_castleDeco_02;
    std::vector<std::string> m_mesh_castleDeco_03;
    std::vector<std::string> m_mesh_castleDeco_04;
    DesignMeshes m_mesh_castleSideDeco;

    DesignMaterials m_material_castleMat_day;
    DesignMaterials m_material_castleMat_sunset;
    DesignMaterials m_material_castleMat_night;
    DesignMaterials m_material_ladderMat_day;
    DesignMaterials m_material_ladderMat_sunset;
    DesignMaterials m_material_ladderMat_night;

    void SetCastleCategory(int iCastleDesign, STAGE_CATEGORY stageCategory);

    GameObject* CreateCastleFloor();
    GameObject* CreateCastleWall(int iIdx, bool bFaceLeft, LADDER_CATEGORY ladderCategory);
    GameObject* CreateSpearTrap(int iIdx, bool bFaceLeft, LADDER_CATEGORY ladderCategory);
    GameObject* CreateRollerTrap(int iIdx, bool bFaceLeft, LADDER_CATEGORY ladderCategory);
    GameObject* CreateFootHold(int iIdx, bool bFaceLeft);
    GameObject* CreateCastleTop(int iIdx, bool bFaceLeft);
    // Null, with a log line, for a kind other than NORMAL or MOVE.
    GameObject* CreateLadder(LADDER_CATEGORY ladderCategory, GameObject* castleBrick);

    void SetBrickInit(GameObject* brick, int iIdx, bool bFaceLeft);
    void SetMeshAndMat(GameObject* targetObj, const std::string& mesh, int iCastleDesign,
                       STAGE_CATEGORY stageCategory);
    void SetLadderMat(GameObject* ladder);
    void SpiralCastleScalingCheck(GameObject* castle, bool bFaceLeft);
    bool isFoothold(int iIdx) const;

    // The design clamped into the arrays, so that a bad design number still builds a castle.
    int DesignSlot() const;

  private:
    int m_iCastleDesign = 0;
    STAGE_CATEGORY m_stageCategory = STAGE_CATEGORY::NORMAL;
    std::vector<int> m_iFootholdIdxList;

    // A floor from its template, or null (logged) when the template or the level root is
    // missing; a ladder kind that is not valid is refused before anything is built.
    GameObject* NewFloor(const ObjectTemplate& tmpl, int iIdx, bool bFaceLeft);
    GameObject* AddChildPiece(const ObjectTemplate& tmpl, GameObject* floor,
                              const glm::quat& worldRotation);
    void FinishTrapOrWall(GameObject* floor, bool bFaceLeft, LADDER_CATEGORY ladderCategory,
                          const std::string& bodyMesh);
    void AddWallDecoration(GameObject* brick, int iIdx, bool bFaceLeft);
    void AttachLadder(GameObject* floor, LADDER_CATEGORY ladderCategory);
    const std::string& LadderMaterial() const;
    const std::vector<std::string>& DecoVariants() const;
    static bool IsValidLadder(LADDER_CATEGORY ladderCategory);
    static Transform* CastleContainer();
};

}  // namespace sc
