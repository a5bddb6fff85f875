/*
 * Checks how a singleton component lives through scene loads, duplicates, destruction and
 * shutdown, then the helpers for random draws and scene root lookups. Scenes are registered as
 * small build functions, and after a load or a Destroy the tests tick the engine before they look
 * at the result.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "common/singleton.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/scene.h"

namespace sc {

namespace {

// Passes itself as the template argument, which lets the base find, create and name the derived
// type.
class TestSoundManager : public Singleton<TestSoundManager> {};

class SingletonTest : public ::testing::Test {
  protected:
    // The flag is static and one test sets it; left true, it would make getInstance return null in
    // the tests that follow.
    void SetUp() override { TestSoundManager::appIsClosing = false; }
    Engine engine;
};

TEST_F(SingletonTest, CreatesAnObjectNamedAfterTheTypeThatSurvivesLoads) {
    engine.Scenes().Register("Master", 1, [](Scene&) { GameObject::Create("Root"); });
    TestSoundManager* first = TestSoundManager::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "TestSoundManager");
    EXPECT_EQ(TestSoundManager::getInstance(), first);
    engine.Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(TestSoundManager::getInstance(), first);
}

TEST_F(SingletonTest, ADuplicateFromAReloadedSceneDestroysItself) {
    engine.Scenes().Register("Master", 1, [](Scene&) {
        // The object's name differs from the type's, so finding this one shows that the lookup
        // goes by component and does not create a second.
        GameObject::Create("SoundManager")->AddComponent<TestSoundManager>();
    });
    engine.Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    TestSoundManager* first = TestSoundManager::getInstance();
    ASSERT_NE(first, nullptr);
    // Builds another manager while the first is still alive. The newcomer has to give way, or
    // pointers held to the first would go stale.
    engine.Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(TestSoundManager::getInstance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<TestSoundManager>().size(), 1u);
}

TEST_F(SingletonTest, NoInstanceWhileTheApplicationCloses) {
    TestSoundManager::appIsClosing = true;
    EXPECT_EQ(TestSoundManager::getInstance(), nullptr);
    // The refused call must not have created an object on the side either.
    EXPECT_EQ(engine.FindObjectOfType<TestSoundManager>(), nullptr);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedOnTheNextLookup) {
    TestSoundManager* first = TestSoundManager::getInstance();
    Destroy(&first->GetGameObject());
    engine.Tick(0.02f);
    TestSoundManager* second = TestSoundManager::getInstance();
    ASSERT_NE(second, nullptr);
    // The new pointer is not compared with the old one, whose memory may have been handed out
    // again; the count shows that just one is alive.
    EXPECT_EQ(engine.FindObjectsOfType<TestSoundManager>().size(), 1u);
}

class TolvekUtilsTest : public ::testing::Test {
  protected:
    Engine engine{7};
};

TEST_F(TolvekUtilsTest, RandomIntsAreDistinctAndInRange) {
    for (int round = 0; round < 50; ++round) {
        // The upper bound is excluded, so four distinct values from 0 to 4 can only be 0, 1, 2 and
        // 3, whatever order they are drawn in.
        std::vector<int> values = TolvekUtils::GetRandomInt(4, 0, 4);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3}));
    }
    const std::vector<int> some = TolvekUtils::GetRandomInt(3, 10, 20);
    ASSERT_EQ(some.size(), 3u);
    for (int v : some) EXPECT_TRUE(v >= 10 && v < 20);
}

TEST_F(TolvekUtilsTest, ATooSmallRangeGivesWhatItHoldsAndLogs) {
    LogCapture log;
    // The range holds three values, so a draw that kept retrying for a fourth distinct one would
    // never end.
    std::vector<int> values = TolvekUtils::GetRandomInt(5, 0, 3);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("GetRandomInt"));
}

TEST_F(TolvekUtilsTest, SceneRootLookups) {
    LogCapture log;
    engine.Scenes().Register("Master", 1, [](Scene&) {
        GameObject* root = GameObject::Create("Root");
        GameObject::Create("UI", &root->GetTransform());
    });
    engine.Scenes().Register("Level", 2, [](Scene&) { GameObject::Create("LevelRoot"); });
    EXPECT_EQ(TolvekUtils::GetMasterRoot(), nullptr);
    EXPECT_TRUE(log.Contains("Can't Find Master Root!"));
    engine.Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    EXPECT_TRUE(TolvekUtils::IsSceneLoaded("Master"));
    EXPECT_EQ(TolvekUtils::GetLevelSceneRoot(), nullptr);
    ASSERT_NE(TolvekUtils::FindMasterObject("UI"), nullptr);
    EXPECT_EQ(TolvekUtils::FindMasterObject("Nope"), nullptr);
    // Additive keeps Master loaded, so the level's root has to be told apart from Master's.
    engine.Scenes().LoadScene("Level", LoadSceneMode::Additive);
    engine.Tick(0.02f);
    ASSERT_NE(TolvekUtils::GetLevelSceneRoot(), nullptr);
    EXPECT_EQ(TolvekUtils::GetLevelSceneRoot()->GetGameObject().Name(), "LevelRoot");
}

TEST_F(TolvekUtilsTest, RandomNormalVectorIsUnitAndInTheFirstOctant) {
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 v = TolvekUtils::RandomNormalVector();
        EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
        // If the smallest component is not negative, none of them is.
        EXPECT_GE(std::min({v.x, v.y, v.z}), 0.0f);
    }
}

}  // namespace
}  // namespace sc
