/*
 * Checks how the level scene is laid out, how it changes its looks with the stage kind, and what
 * is left of it after a reload. The first tests run on the shared level fixture and its manager.
 * LevelReload begins from a small Boot scene whose LevelGenerator brings the level in beside it;
 * there BuildCastle fills the level, the generator reloads it over a few ticks, and Count searches
 * the loaded scenes for leftovers.
 */
#include "common/child_slots.h"
#include "engine/core/log_capture.h"
#include "engine/graphics/material_library.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/sky_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/enemy_factory.h"
#include "levels/level_generator.h"
#include "stage/castle.h"
#include "tests/support/level_scene_fixture.h"

namespace sc::test {
namespace {

using C = CASTLE_CATEGORY;

// Castle and Enemies are fetched by the fixed indices in LevelChildren, so their order under the
// root matters as much as their being there. The child count is asserted first, since GetChild is
// then called with those indices.
TEST_F(LevelSceneFixture, RootHoldsTheManagerThenCastleThenEnemies) {
    Scene* level = engine.Scenes().GetSceneByName("Level");
    ASSERT_NE(level, nullptr);
    GameObject* root = level->GetRootGameObjects().front();
    EXPECT_EQ(root->GetComponent<LevelMgr>(), mgr);
    ASSERT_GE(root->GetTransform().ChildCount(), 2);
    EXPECT_EQ(root->GetTransform().GetChild(LevelChildren::kCastle)->GetGameObject().Name(),
              "Castle");
    EXPECT_EQ(root->GetTransform().GetChild(LevelChildren::kEnemies)->GetGameObject().Name(),
              "Enemies");
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    EXPECT_NE(GameObject::Find("BackgroundObj"), nullptr);
}

TEST_F(LevelSceneFixture, SkyGroundAndBackgroundFollowTheStageKind) {
    const struct {
        STAGE_CATEGORY kind;
        const char* sky;
        const char* ground;
    } cases[] = {{STAGE_CATEGORY::NORMAL, "sky_day", "ground_day"},
                 {STAGE_CATEGORY::RARE, "sky_sunset", "ground_sunset"},
                 {STAGE_CATEGORY::EPIC, "sky_night", "ground_night"}};
    // Opened before the stage kind is changed, so that a "no receiver" line from any of the three
    // changes is caught.
    LogCapture log;
    SpriteRenderer* hill = GameObject::Find("BackgroundObj")
                               ->GetTransform()
                               .GetChild(0)
                               ->GetGameObject()
                               .GetComponent<SpriteRenderer>();
    // No colour has a component of -1, so the first kind passes this comparison whatever its
    // colour; each later kind must differ from the one before it.
    glm::vec4 lastColour{-1.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sky);
        // No levels are passed, as only the stage kind matters here.
        mgr->InitializeLevelStat({}, 0, c.kind);
        EXPECT_EQ(mgr->StageCategory(), c.kind);
        EXPECT_EQ(GameObject::Find("Ground")->GetComponent<MeshRenderer>()->material, c.ground);
        EXPECT_EQ(mgr->m_skyRenderer->top, MaterialLibrary::Get(c.sky).base);
        EXPECT_NE(hill->color, lastColour);
        lastColour = hill->color;
    }
    EXPECT_FALSE(log.Contains("no receiver"));
}

// A first scene with the level loader, standing in for the master scene (which would also
// build the castle from the shipped levels).
class LevelReload : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().Register("Boot", 1, [](Scene&) {
            GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
        });
        engine.Scenes().LoadScene("Boot");
        // The loader brings the level in during these ticks, without a call from the test; the
        // first LevelReload test counts on finding two scenes already.
        for (int k = 0; k < 3; ++k) engine.Tick(0.02f);
        generator = GameObject::Find("LevelGenerator")->GetComponent<LevelGenerator>();
    }
    // Builds a small castle by hand in the current level scene. The two lists and the height agree
    // on three storeys. A failed ASSERT leaves only this helper and not the test that called it.
    void BuildCastle() {
        LevelMgr* mgr = LevelMgr::InLevelScene();
        ASSERT_NE(mgr, nullptr);
        auto level = std::make_shared<LevelData>();
        level->m_listCastleCategory = {C::CASTLE, C::CASTLE, C::FOOTHOLD};
        level->m_listLadderCategory.assign(3, LADDER_CATEGORY::NORMAL);
        level->m_iTowerHeight = 3;
        level->m_enemyData = EnemyData{};
        // The level data goes in before Init().
        mgr->InitializeLevelStat({level}, 1, STAGE_CATEGORY::NORMAL);
        mgr->Init();
    }
    int Count(const std::string& name) {
        int n = 0;
        for (Scene* scene : engine.Scenes().AllScenes())
            for (GameObject* root : scene->GetRootGameObjects()) n += Count(*root, name);
        return n;
    }
    // Counts the object itself, then its whole subtree, so a match inside another match counts
    // too.
    int Count(GameObject& object, const std::string& name) {
        int n = object.Name() == name;
        for (Transform* child : object.GetTransform().Children())
            n += Count(child->GetGameObject(), name);
        return n;
    }
    Engine engine;
    LevelGenerator* generator = nullptr;
};

TEST_F(LevelReload, TheLoaderLoadsTheLevelSceneOnceBesideTheFirstScene) {
    EXPECT_EQ(engine.Scenes().SceneCount(), 2);
    // The level is there already, so asking again must not add a second one.
    generator->LoadLevelScene();
    engine.Tick(0.02f);
    EXPECT_EQ(engine.Scenes().SceneCount(), 2);
}

TEST_F(LevelReload, ReloadingLeavesOneCastleOneManagerAndOneFactory) {
    BuildCastle();
    engine.Tick(0.02f);
    EXPECT_EQ(Count("CastleFloor"), 1);
    // Two rounds, because something left behind by a reload shows more clearly when it can pile
    // up.
    for (int round = 0; round < 2; ++round) {
        generator->ReloadLevelScene();
        for (int k = 0; k < 3; ++k) engine.Tick(0.02f);
        // Checked before the next BuildCastle: the old castle must be gone and the fresh level
        // empty, so the single floor found afterwards can only be the new one.
        EXPECT_EQ(Count("CastleFloor"), 0);
        BuildCastle();
        engine.Tick(0.02f);
        EXPECT_EQ(engine.Scenes().SceneCount(), 2);
        EXPECT_EQ(Count("CastleFloor"), 1);
        EXPECT_EQ(FindObjectsOfType<LevelMgr>().size(), 1u);
        EXPECT_EQ(FindObjectsOfType<CastleFactory>().size(), 1u);
        EXPECT_EQ(FindObjectsOfType<EnemyFactory>().size(), 1u);
        EXPECT_EQ(FindObjectsOfType<Castle>().size(), 4u);
        // Enemies is looked up anew in each round, since the reload replaces the scene it belongs
        // to.
        EXPECT_EQ(TolvekUtils::GetLevelSceneRoot()->GetChild(LevelChildren::kEnemies)->ChildCount(),
                  1);
    }
}

TEST_F(LevelReload, ReloadWithOnlyOneSceneDoesNothing) {
    engine.Scenes().UnloadSceneAsync("Level");
    // The unload is asynchronous, so the scene count is read only after a few ticks.
    for (int k = 0; k < 3; ++k) engine.Tick(0.02f);
    ASSERT_EQ(engine.Scenes().SceneCount(), 1);
    generator->ReloadLevelScene();
    engine.Tick(0.02f);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
}

}  // namespace
}  // namespace sc::test
