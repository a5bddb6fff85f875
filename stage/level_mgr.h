#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/game_types.h"
#include "common/level_scene_view.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "levels/level_data.h"

namespace sc {

class GameObject;
class LevelDataMgr;
class Player;
class SkyRenderer;

// On the first root object of the "Level" scene: builds the stage's castle and enemies when
// the scene starts and follows the knight from section to section. The root holds the
// "Castle" and "Enemies" containers (`LevelChildren`).
class LevelMgr : public Component, public LevelSceneView {
  public:
    // The LevelMgr on the first root object of the loaded "Level" scene, or none.
    static LevelMgr* InLevelScene();
    // Hands the catalogue's current levels to the LevelMgr of the level scene and builds it.
    static void BuildLevelScene(const LevelDataMgr& store);

    static constexpr float kEnemyCamZ = -10.0f;

    // Set by the level scene's builder (scenes/level_scene.cpp).
    // Sky and ground materials for NORMAL, RARE, EPIC.
    std::array<std::string, 3> m_mat_skyBox;
    std::array<std::string, 3> m_mat_ground;
    // The level scene's sky, whose colours the sky materials give.
    Handle<SkyRenderer> m_skyRenderer;

    void Start() override;

    void InitializeLevelStat(const LevelDataList& levelDatas, int iCastleDesignIdx,
                             STAGE_CATEGORY stageCategory);
    void Init();
    void SetLevel();
    void SetCams();
    void SetSkyAndGround(STAGE_CATEGORY stageCategory);
    // The section change after a foothold is taken: the next enemy becomes current.
    void AdvanceSection();
    // The knight has taken the current section's foothold: carries him to the next ladder,
    // restarts his climb there, then makes the next enemy current.
    void GetFoothold(Player* player) override;
    // Which way the knight is carried after the current section's foothold.
    bool FootholdMoveToRight() const { return (m_iCurEnemyIdx + 1) % 2 == 1; }
    std::string GetStageName(int iIdx) const override;
    void SetCastleHeight(int iHeight);

    int EnemyCount() const { return static_cast<int>(m_levelData.size()); }
    STAGE_CATEGORY StageCategory() const override { return m_stageCategory; }
    int CurrentEnemyIdx() const override { return m_iCurEnemyIdx; }
    float TopPositionY() const { return m_fTopPosY; }
    // The height of each section's top floor (its enemy's foothold), bottom first; the last
    // is the castle top.
    const std::vector<float>& SectionTopsY() const { return m_sectionTopsY; }
    int CastleDesignIdx() const { return m_iCastleDesignIdx; }
    // Where SetCams put (or would put) the inset camera for the current enemy.
    glm::vec3 EnemyCamPosition() const { return m_enemyCamPosition; }
    GameObject* EnemyObject(int iIdx) const;

    // The map tool's edited levels, handed over before it rebuilds the tower.
    void SetLevelData(const LevelDataList& levelDatas) { m_levelData = levelDatas; }
    // The enemy the map tool placed by hand becomes the only one; none leaves no enemy.
    void SetPlacedEnemy(GameObject* enemy);

    // Test hook: the stage's kind without building a stage of that kind.
    void SetStageCategoryForTest(STAGE_CATEGORY kind) { m_stageCategory = kind; }

  private:
    Routine GetFootholdRoutine(Handle<Player> player);
    void BuildSection(const LevelData& level, int iSection, int& iEnemyIdx, bool& bFaceLeft);
    void BuildEnemyFloor(const LevelData& level, bool isTop, int iTowerFloor, int iEnemyIdx,
                         bool bFaceLeft);
    GameObject* CreateEnemyOn(const LevelData& level, GameObject* tower, int iEnemyIdx,
                              bool bFaceLeft);
    void DestroyChildrenLater(int containerIdx, bool onlyFirst);
    Transform* Container(int idx) const;

    int m_iCastleDesignIdx = 0;
    LevelDataList m_levelData;
    STAGE_CATEGORY m_stageCategory = STAGE_CATEGORY::NORMAL;
    std::vector<Handle<GameObject>> m_listEnemyObjs;
    int m_iCurEnemyIdx = 0;
    float m_fTopPosY = 0.0f;
    std::vector<float> m_sectionTopsY;
    glm::vec3 m_enemyCamPosition{0.0f};
};

}  // namespace sc
