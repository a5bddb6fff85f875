/*
 * Loads the level scene by itself and gives tests what they need to build in it: the level
 * manager, the castle factory and the containers under the scene root. SetUp has to succeed before
 * the accessors are used, as they look into the scene it loaded. Level makes the data for one
 * section, in which the caller chooses the floors, the enemy and the ladders.
 */
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "levels/level_data.h"
#include "scenes/scene_registry.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"

namespace sc::test {

// A loaded "Level" scene on its own (nothing is built without the master scene), with small
// hand-made levels to build in it.
class LevelSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene("Level");
        engine.Tick(0.02f);
        mgr = LevelMgr::InLevelScene();
        ASSERT_NE(mgr, nullptr);
        factory = CastleFactory::getInstance();
        ASSERT_NE(factory, nullptr);
    }

    static std::shared_ptr<LevelData> Level(std::vector<CASTLE_CATEGORY> floors,
                                            ENEMY_CATEGORY enemy = ENEMY_CATEGORY::ARCHER,
                                            std::vector<LADDER_CATEGORY> ladders = {}) {
        auto level = std::make_shared<LevelData>();
        level->m_iTowerHeight = static_cast<int>(floors.size());
        // The size is read here because floors is moved from on the next line; three floors with
        // no ladders given yield three NORMAL ones.
        if (ladders.empty()) ladders.assign(floors.size(), LADDER_CATEGORY::NORMAL);
        level->m_listCastleCategory = std::move(floors);
        level->m_listLadderCategory = std::move(ladders);
        level->m_enemyData = EnemyData{enemy, {}};
        return level;
    }

    Transform& Root() { return *TolvekUtils::GetLevelSceneRoot(); }
    Transform& CastleContainer() { return *Root().GetChild(LevelChildren::kCastle); }
    Transform& EnemiesContainer() { return *Root().GetChild(LevelChildren::kEnemies); }

    Engine engine;
    LevelMgr* mgr = nullptr;
    CastleFactory* factory = nullptr;
};

}  // namespace sc::test
