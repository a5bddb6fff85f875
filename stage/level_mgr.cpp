/*
 * Turns the level data of a stage into a tower with enemies, sky, ground and an inset camera, and
 * moves on to the next section when the knight reaches a foothold. BuildLevelScene hands the
 * stored levels to InitializeLevelStat and then calls Init, which builds all sections through
 * CastleFactory and EnemyFactory before it aims the camera. m_iCurEnemyIdx ties these together: it
 * selects the current level, its enemy and the side the camera looks from. SetCastleHeight is a
 * separate path that rebuilds a plain tower of a given height.
 */
#include "stage/level_mgr.h"

#include "common/child_slots.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "gameplay/enemy.h"
#include "gameplay/enemy_factory.h"
#include "gameplay/main_cam.h"
#include "gameplay/player.h"
#include "levels/level_data_mgr.h"
#include "stage/castle_factory.h"

namespace sc {

namespace {
constexpr const char* kGroundName = "Ground";
constexpr const char* kBackgroundName = "BackgroundObj";
constexpr float kEditorDestroyDelay = 0.01f;
constexpr float kEnemyCamAboveHead = 0.25f;

// The enum value is used directly as an array index, so the order of STAGE_CATEGORY must match
// m_mat_skyBox and m_mat_ground.
int KindSlot(STAGE_CATEGORY kind) {
    return static_cast<int>(kind);
}
}  // namespace

// The stage is built here only when the master scene is loaded and the level store exists;
// otherwise just the enemy list is reset.
void LevelMgr::Start() {
    m_listEnemyObjs.clear();
    if (!TolvekUtils::IsSceneLoaded(SceneNames::kMaster)) return;
    if (LevelDataMgr* store = LevelDataMgr::getInstance()) BuildLevelScene(*store);
}

// Has to run before Init, which reads the levels stored here. The sky and ground change at once,
// before any floor is built.
void LevelMgr::InitializeLevelStat(const LevelDataList& levelDatas, int iCastleDesignIdx,
                                   STAGE_CATEGORY stageCategory) {
    m_stageCategory = stageCategory;
    m_levelData = levelDatas;
    m_iCastleDesignIdx = iCastleDesignIdx;
    SetSkyAndGround(stageCategory);
}

void LevelMgr::Init() {
    if (m_iCurEnemyIdx < 0 || m_iCurEnemyIdx >= EnemyCount()) {
        Log::Error("LevelMgr: no level {} to build ({} levels given)", m_iCurEnemyIdx,
                   EnemyCount());
        return;
    }
    const auto& level = m_levelData[static_cast<std::size_t>(m_iCurEnemyIdx)];
    // A current level that is null or has no height ends the build quietly, without a log line.
    if (!level || level->m_iTowerHeight == 0) return;
    // The enemies must exist before SetCams, which reads the head height of the current one.
    SetLevel();
    SetCams();
}

Transform* LevelMgr::Container(int idx) const {
    const Transform& root = GetTransform();
    if (root.ChildCount() <= idx) {
        Log::Error("LevelMgr: the level root has no child {} ({})", idx,
                   idx == LevelChildren::kCastle ? "Castle" : "Enemies");
        return nullptr;
    }
    return root.GetChild(idx);
}

void LevelMgr::SetLevel() {
    CastleFactory* factory = CastleFactory::getInstance();
    if (!factory) return;
    // Comes before the first floor, because the factory picks meshes and materials from these
    // values as it builds.
    factory->SetCastleCategory(m_iCastleDesignIdx, m_stageCategory);
    factory->CreateCastleFloor();
    m_sectionTopsY.clear();
    // Facing and enemy index run on through all sections; BuildSection changes both by reference.
    bool bFaceLeft = true;
    int iEnemyIdx = 0;
    for (int iSection = 0; iSection < EnemyCount(); ++iSection) {
        const auto& level = m_levelData[static_cast<std::size_t>(iSection)];
        if (!level) {
            Log::Error("LevelMgr: level {} of the stage is missing", iSection);
            continue;
        }
        BuildSection(*level, iSection, iEnemyIdx, bFaceLeft);
    }
}

// Builds the floors of one level on top of the sections below it, choosing a factory call for each
// entry of the castle list and pairing it with the ladder at the same position.
void LevelMgr::BuildSection(const LevelData& level, int iSection, int& iEnemyIdx, bool& bFaceLeft) {
    // The castle floor stands two floors tall, so the first section starts at floor 2.
    int iFirstFloor = 2;
    // With heights 5 and 4 below, the third section starts at 2 + 5 + 4 = 11. The sum uses
    // m_iTowerHeight while the loop further down uses the length of the castle list, so the two
    // must agree or sections would overlap or leave a gap. Null levels add no height.
    for (int k = 0; k < iSection; ++k)
        if (const auto& below = m_levelData[static_cast<std::size_t>(k)])
            iFirstFloor += below->m_iTowerHeight;
    if (level.m_listCastleCategory.empty() ||
        level.m_listCastleCategory.back() != CASTLE_CATEGORY::FOOTHOLD)
        Log::Warn("LevelMgr: level '{}' does not end with its enemy's floor", level.m_strName);
    CastleFactory& factory = *CastleFactory::getInstance();
    const bool lastLevel = iSection == EnemyCount() - 1;
    const int floors = static_cast<int>(level.m_listCastleCategory.size());
    for (int iFloor = 0; iFloor < floors; ++iFloor) {
        const int iTowerFloor = iFirstFloor + iFloor;
        LADDER_CATEGORY ladder = LADDER_CATEGORY::NORMAL;
        if (iFloor < static_cast<int>(level.m_listLadderCategory.size()))
            ladder = level.m_listLadderCategory[static_cast<std::size_t>(iFloor)];
        else
            Log::Warn("LevelMgr: level '{}' has no ladder for floor {}; a normal one is built",
                      level.m_strName, iFloor);
        switch (level.m_listCastleCategory[static_cast<std::size_t>(iFloor)]) {
            case CASTLE_CATEGORY::CASTLE:
                factory.CreateCastleWall(iTowerFloor, bFaceLeft, ladder);
                break;
            case CASTLE_CATEGORY::SPEAR:
                factory.CreateSpearTrap(iTowerFloor, bFaceLeft, ladder);
                break;
            case CASTLE_CATEGORY::ROLLER:
                factory.CreateRollerTrap(iTowerFloor, bFaceLeft, ladder);
                break;
            case CASTLE_CATEGORY::FOOTHOLD: {
                // Only the last floor of the last level becomes the castle top; other FOOTHOLD
                // entries become footholds.
                const bool isTop = lastLevel && iFloor == floors - 1;
                BuildEnemyFloor(level, isTop, iTowerFloor, iEnemyIdx, bFaceLeft);
                if (!isTop) {
                    // Past a foothold the climb goes on at the other side with the next enemy.
                    // Nothing follows the top, so neither value changes there.
                    iEnemyIdx += 1;
                    bFaceLeft = !bFaceLeft;
                }
                break;
            }
        }
    }
}

void LevelMgr::BuildEnemyFloor(const LevelData& level, bool isTop, int iTowerFloor, int iEnemyIdx,
                               bool bFaceLeft) {
    CastleFactory& factory = *CastleFactory::getInstance();
    GameObject* tower = isTop ? factory.CreateCastleTop(iTowerFloor, bFaceLeft)
                              : factory.CreateFootHold(iTowerFloor, bFaceLeft);
    if (isTop && tower) m_fTopPosY = tower->GetTransform().Position().y;
    // Holds heights only for floors that were really built, so after a failed floor its indexes no
    // longer match those of m_listEnemyObjs.
    if (tower) m_sectionTopsY.push_back(tower->GetTransform().Position().y);
    // An entry is added even when no enemy was created, so that later enemies keep their index in
    // the list.
    m_listEnemyObjs.emplace_back(CreateEnemyOn(level, tower, iEnemyIdx, bFaceLeft));
}

GameObject* LevelMgr::CreateEnemyOn(const LevelData& level, GameObject* tower, int iEnemyIdx,
                                    bool bFaceLeft) {
    EnemyFactory* factory = EnemyFactory::getInstance();
    if (!factory) return nullptr;
    if (!level.m_enemyData) {
        // The section still needs someone to kill at its top, or the knight would be stuck.
        Log::Error("LevelMgr: level '{}' has no enemy; an archer with random shots stands in",
                   level.m_strName);
        return factory->CreateEnemy(EnemyData{}, tower, iEnemyIdx, bFaceLeft);
    }
    return factory->CreateEnemy(*level.m_enemyData, tower, iEnemyIdx, bFaceLeft);
}

// Returns null for an index outside the list as well as for an empty entry, so callers need a
// single check.
GameObject* LevelMgr::EnemyObject(int iIdx) const {
    if (iIdx < 0 || iIdx >= static_cast<int>(m_listEnemyObjs.size())) return nullptr;
    return m_listEnemyObjs[static_cast<std::size_t>(iIdx)].Get();
}

// Makes the given enemy the only entry, at index 0; null leaves the list empty.
void LevelMgr::SetPlacedEnemy(GameObject* enemy) {
    m_listEnemyObjs.clear();
    if (enemy) m_listEnemyObjs.emplace_back(enemy);
}

// Aims the inset camera at the current enemy. When there is no such enemy, as after advancing past
// the last one, it logs and leaves the camera as it was.
void LevelMgr::SetCams() {
    GameObject* enemyObject = EnemyObject(m_iCurEnemyIdx);
    Enemy* enemy = enemyObject ? enemyObject->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        Log::Error("LevelMgr: no enemy {} to point the inset camera at", m_iCurEnemyIdx);
        return;
    }
    // Over the enemy, who stands over the knight's ladder.
    const float x = m_iCurEnemyIdx % 2 == 1 ? Player::kLadderX : -Player::kLadderX;
    m_enemyCamPosition = {x, enemy->HeadPosition().y + kEnemyCamAboveHead, kEnemyCamZ};
    Camera* main = Camera::Main();
    MainCam* mainCam = main ? main->GetGameObject().GetComponent<MainCam>() : nullptr;
    // The level editor alone has no stage camera rig; the position is kept for later.
    if (!mainCam) return;
    if (Camera* inset = mainCam->m_enemyCam.Get())
        inset->GetTransform().SetPosition(m_enemyCamPosition);
    mainCam->SetNumetricBoundary();
}

// Applies one category to sky, ground and background. The three are independent, so one that is
// missing does not stop the others.
void LevelMgr::SetSkyAndGround(STAGE_CATEGORY stageCategory) {
    const int slot = KindSlot(stageCategory);
    // Guards the array lookups below against a category value outside the three slots.
    if (slot < 0 || slot >= 3) return;
    if (SkyRenderer* sky = m_skyRenderer.Get()) {
        const Material& skyMaterial = MaterialLibrary::Get(m_mat_skyBox[slot]);
        sky->top = skyMaterial.base;
        sky->bottom = skyMaterial.shade;
    }
    if (GameObject* ground = GameObject::Find(kGroundName)) {
        if (auto* renderer = ground->GetComponent<MeshRenderer>())
            renderer->material = m_mat_ground[slot];
    } else {
        Log::Warn("LevelMgr: no \"{}\" object to colour", kGroundName);
    }
    if (GameObject* background = GameObject::Find(kBackgroundName))
        background->BroadcastMessage("RefreshImage", slot, SendOptions::RequireReceiver);
    else
        Log::Warn("LevelMgr: no \"{}\" object to refresh", kBackgroundName);
}

void LevelMgr::AdvanceSection() {
    // Raised first, because SetCams reads it to find the next enemy.
    m_iCurEnemyIdx += 1;
    SetCams();
}

void LevelMgr::GetFoothold(Player* player) {
    // A second call restarts the sequence; two running at once would advance the section twice.
    StopRoutine("GetFootholdRoutine");
    StartRoutine("GetFootholdRoutine", GetFootholdRoutine(Handle<Player>(player)));
}

// Runs the change of section on a timer: activation at 0 s, the move at 0.5 s, GameStart at 1.25 s
// and the next section at 2.25 s. The handle is resolved again after each wait because the player
// may be gone by then, and the section advances even so.
Routine LevelMgr::GetFootholdRoutine(Handle<Player> player) {
    constexpr float kBeforeMove = 0.5f;
    constexpr float kMoveSeconds = 0.75f;
    constexpr float kBeforeNextEnemy = 1.0f;
    if (Player* p = player.Get()) p->FootHoldActivate();
    co_await WaitForSeconds(kBeforeMove);
    if (Player* p = player.Get()) p->FootholdMove(FootholdMoveToRight());
    co_await WaitForSeconds(kMoveSeconds);
    if (Player* p = player.Get()) p->GameStart(true);
    co_await WaitForSeconds(kBeforeNextEnemy);
    AdvanceSection();
}

std::string LevelMgr::GetStageName(int iIdx) const {
    // The range is tested before the element is read, so the order of these conditions matters.
    if (iIdx < 0 || iIdx >= EnemyCount() || !m_levelData[static_cast<std::size_t>(iIdx)]) {
        Log::Error("LevelMgr: no level {} to name ({} levels)", iIdx, EnemyCount());
        return {};
    }
    return m_levelData[static_cast<std::size_t>(iIdx)]->m_strName;
}

void LevelMgr::DestroyChildrenLater(int containerIdx, bool onlyFirst) {
    Transform* container = Container(containerIdx);
    if (!container) return;
    for (Transform* child : container->Children()) {
        Destroy(&child->GetGameObject(), kEditorDestroyDelay);
        if (onlyFirst) break;
    }
}

// Empties the castle container and builds walls from floor 2 with a top above them, in design 0
// and facing left throughout. A height of 4 gives walls at 2, 3 and 4 and the top at 5; a height
// of 1 gives only the top.
void LevelMgr::SetCastleHeight(int iHeight) {
    CastleFactory* factory = CastleFactory::getInstance();
    if (!factory) return;
    factory->SetCastleCategory(0, m_stageCategory);
    DestroyChildrenLater(LevelChildren::kCastle, false);
    // The castle floor hangs under the level root, not in the container emptied above, so an
    // existing one is reused.
    if (!GetTransform().Find(CastleFactory::kCastleFloorName)) factory->CreateCastleFloor();
    for (int i = 0; i < iHeight; ++i) {
        if (i < iHeight - 1) {
            factory->CreateCastleWall(i + 2, true, LADDER_CATEGORY::NORMAL);
            continue;
        }
        GameObject* top = factory->CreateCastleTop(i + 2, true);
        if (top) m_fTopPosY = top->GetTransform().Position().y;
        const LevelData* level = m_levelData.empty() ? nullptr : m_levelData.front().get();
        // The old enemy is replaced only when the first level has enemy data; otherwise it and the
        // list stay as they are.
        if (level && level->m_enemyData) {
            DestroyChildrenLater(LevelChildren::kEnemies, true);
            m_listEnemyObjs.clear();
            if (EnemyFactory* enemies = EnemyFactory::getInstance())
                m_listEnemyObjs.emplace_back(
                    enemies->CreateEnemy(*level->m_enemyData, top, 0, true));
        }
    }
}

void LevelMgr::BuildLevelScene(const LevelDataMgr& store) {
    LevelMgr* levelMgr = InLevelScene();
    if (!levelMgr) {
        Log::Error("Can't find the LevelMgr of the level scene; the stage is not built");
        return;
    }
    // The level data has to be in place before Init, which returns with an error when the list is
    // empty.
    levelMgr->InitializeLevelStat(store.CurrentLevels(), store.DecideCastleDesign(),
                                  store.CurrentStageCategory());
    levelMgr->Init();
}

LevelMgr* LevelMgr::InLevelScene() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    return root ? root->GetGameObject().GetComponent<LevelMgr>() : nullptr;
}

}  // namespace sc
