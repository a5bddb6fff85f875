/*
 * Checks when scene loads, unloads and object destruction take effect relative to the frame. A
 * load or a destroy waits for the end of the frame. An unload hides its scene from lookups at
 * once, removes the objects at the end of the frame and completes its operation one Tick later.
 * Scenes are registered with a name, a build position and a builder that creates their objects, so
 * most tests request something, call Tick and then look objects up by name.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/scene.h"

namespace sc {
namespace {

class Marker : public Component {
  public:
    void OnDestroy() override { ++destroyed; }
    // Static so that the count outlives the destroyed components. It is also shared by all tests
    // in the process, which is why SetUp zeroes it.
    static inline int destroyed = 0;
};

class DestroysInUpdate : public Component {
  public:
    void Update() override {
        if (!target) return;
        Destroy(target);
        // Runs in the same Update as the Destroy call and records whether lookups still find the
        // object. Reading the target's name here relies on destruction being deferred.
        seenAfterDestroy = GameObject::Find(target->Name()) != nullptr;
        // Cleared so that later updates do not touch an object that is gone by then.
        target = nullptr;
    }
    GameObject* target = nullptr;
    bool seenAfterDestroy = false;
};

// A survive-loads singleton and a master/level/occupy trio, as the game registers them.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Marker::destroyed = 0;
        // Registering only stores the builder. It runs when a load of that scene is carried out,
        // which is why its objects cannot be found before a Tick.
        Scenes().Register("Splash", 0, [](Scene&) { GameObject::Create("Splash"); });
        Scenes().Register("Master", 1, [](Scene&) {
            GameObject::Create("MasterManager")->AddComponent<Marker>();
            GameObject* ui = GameObject::Create("UI");
            // An inactive child of an active root, for the lookup that has to skip it.
            GameObject::Create("Hidden", &ui->GetTransform())->SetActive(false);
        });
        Scenes().Register("Level", 2, [](Scene&) {
            GameObject* root = GameObject::Create("LevelRoot");
            // The marker sits on a child, so type searches have to descend below the roots, and
            // deactivating LevelRoot hides the marker as well.
            GameObject::Create("Castle", &root->GetTransform())->AddComponent<Marker>();
        });
        Scenes().Register("Occupy", 3, [](Scene&) { GameObject::Create("OccupyManager"); });
    }
    // Gives names in load order. The scene that holds surviving objects is not among them: with a
    // survivor present, a single load of "Occupy" leaves just that name.
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (Scene* s : Scenes().LoadedScenes()) names.push_back(s->Name());
        return names;
    }
    Engine engine;
};

TEST_F(SceneTest, ASingleLoadTakesEffectAtTheEndOfTheFrame) {
    auto op = Scenes().LoadScene("Master");
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("MasterManager"), nullptr);
    engine.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(GameObject::Find("MasterManager"), nullptr);
    ASSERT_NE(Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Master");
    EXPECT_EQ(Scenes().GetActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(GameObject::Find("MasterManager")->GetScene(), Scenes().GetSceneByName("Master"));
}

TEST_F(SceneTest, LoadsByBuildPositionAndReportsUnknownScenes) {
    Scenes().LoadScene(1);
    engine.Tick(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Master"});
    LogCapture log;
    // A request for an unknown name or position is logged and dropped; the scenes already loaded
    // stay as they are.
    Scenes().LoadScene("Nowhere");
    Scenes().LoadScene(42);
    engine.Tick(0.02f);
    EXPECT_TRUE(log.Contains("'Nowhere'"));
    EXPECT_TRUE(log.Contains("42"));
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Master"});
}

TEST_F(SceneTest, AnAdditiveLoadKeepsTheActiveSceneAndBothAreSearched) {
    Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    EXPECT_EQ(GameObject::Find("Castle"), nullptr);
    engine.Tick(0.02f);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Master", "Level"}));
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Master");
    EXPECT_NE(GameObject::Find("Castle"), nullptr);
    EXPECT_NE(GameObject::Find("MasterManager"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "inactive objects are not found";
    // One marker is on MasterManager and the other on Castle, so the search spans both scenes.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneTest, ASingleLoadReplacesEverySceneButTheSurvivors) {
    Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    GameObject* keeper = GameObject::Create("DataManager");
    keeper->AddComponent<Marker>();
    // Moves the object out of the scene it was created in and into the survive-loads scene, which
    // a single load leaves alone.
    Scenes().DontDestroyOnLoad(*keeper);
    engine.Tick(0.02f);
    // Handles are used because the next load destroys these objects: a handle then tests false,
    // whereas a raw pointer would dangle.
    Handle<GameObject> master(GameObject::Find("MasterManager"));
    Handle<GameObject> castle(GameObject::Find("Castle"));

    Scenes().LoadScene("Occupy");
    engine.Tick(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Occupy"});
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Occupy");
    EXPECT_FALSE(master);
    EXPECT_FALSE(castle);
    // MasterManager and Castle account for the 2; the survivor's marker must not be counted.
    EXPECT_EQ(Marker::destroyed, 2);
    EXPECT_EQ(GameObject::Find("DataManager"), keeper);
    EXPECT_EQ(keeper->GetScene(), &Scenes().SurviveLoadsScene());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneTest, TheSurviveLoadsSceneIsSearchedFirst) {
    Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    // Created before the survivor, so a search in order of creation would return this one.
    GameObject* inScene = GameObject::Create("Twin");
    GameObject* survivor = GameObject::Create("Twin");
    Scenes().DontDestroyOnLoad(*survivor);
    EXPECT_NE(inScene, survivor);
    EXPECT_EQ(GameObject::Find("Twin"), survivor);
}

TEST_F(SceneTest, AnUnloadHidesAtOnceRemovesAtFrameEndAndCompletesAFrameLater) {
    Scenes().LoadScene("Master");
    // Both loads are requested in one frame, and a single Tick carries them out in the order they
    // were requested.
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    engine.Tick(0.02f);
    Handle<GameObject> castle(GameObject::Find("Castle"));
    ASSERT_TRUE(castle);

    auto op = Scenes().UnloadSceneAsync("Level");
    int completions = 0;
    op->completed.Subscribe([&] { ++completions; });
    EXPECT_EQ(GameObject::Find("Castle"), nullptr) << "lookups stop seeing it at once";
    EXPECT_EQ(Scenes().GetSceneByName("Level"), nullptr);
    EXPECT_TRUE(castle) << "its objects live until the end of the frame";

    engine.Tick(0.02f);
    EXPECT_FALSE(castle);
    EXPECT_EQ(Marker::destroyed, 1);
    // The objects are already gone, but the operation is reported done only by the next Tick.
    EXPECT_FALSE(op->IsDone());
    engine.Tick(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completions, 1);
    // One more Tick shows that the completion event does not fire again.
    engine.Tick(0.02f);
    EXPECT_EQ(completions, 1);

    // The level is reloaded after a return to the lobby.
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    engine.Tick(0.02f);
    EXPECT_NE(GameObject::Find("Castle"), nullptr);
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"Master", "Level"}));
}

TEST_F(SceneTest, UnloadingTheActiveScenePassesActivityOn) {
    Scenes().LoadScene("Master");
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    engine.Tick(0.02f);
    // Level is the only scene left, so it becomes active and receives the roots created from then
    // on.
    Scenes().UnloadSceneAsync("Master");
    engine.Tick(0.02f);
    ASSERT_NE(Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Level");
    GameObject* created = GameObject::Create("New");
    EXPECT_EQ(created->GetScene()->Name(), "Level") << "new roots go to the active scene";
}

TEST_F(SceneTest, UnloadingASceneThatIsNotLoadedIsReported) {
    LogCapture log;
    auto op = Scenes().UnloadSceneAsync("Level");
    EXPECT_TRUE(log.Contains("'Level'"));
    engine.Tick(0.02f);
    // Two ticks would complete a real unload. The caller still receives an operation here, but it
    // stays undone, so code waiting for it would not continue.
    engine.Tick(0.02f);
    EXPECT_FALSE(op->IsDone());
}

TEST_F(SceneTest, ADestroyIsDeferredToTheEndOfTheFrame) {
    Scenes().LoadScene("Master");
    engine.Tick(0.02f);
    GameObject* victim = GameObject::Find("MasterManager");
    auto& killer = GameObject::Create("Killer")->AddComponent<DestroysInUpdate>();
    killer.target = victim;
    Handle<GameObject> handle(victim);
    // Within this tick the killer updates first and requests the destroy; the end of the frame
    // then removes the victim, so the handle is false afterwards.
    engine.Tick(0.02f);
    EXPECT_TRUE(killer.seenAfterDestroy) << "still there for the rest of the frame";
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::Find("MasterManager"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST_F(SceneTest, FindObjectsOfTypeSkipsInactiveObjectsUnlessAsked) {
    Scenes().LoadScene("Master");
    Scenes().LoadScene("Level", LoadSceneMode::Additive);
    engine.Tick(0.02f);
    // Castle's own active flag is untouched, but it is inactive in the hierarchy through its
    // parent, and that is enough for the default search to skip it.
    GameObject::Find("LevelRoot")->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(FindObjectOfType<Marker>(),
              GameObject::Find("MasterManager")->GetComponent<Marker>());
}

TEST_F(SceneTest, ALoadRequestedWhileBuildingWaitsForTheNextFrame) {
    std::vector<std::string> loaded;
    Scenes().sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.Name()); });
    // Registers "Splash" again to replace the fixture's builder with one that requests another
    // load while its own scene is being built.
    Scenes().Register("Splash", 0, [](Scene&) {
        GameObject::Create("Splash");
        Scenes().LoadScene(1);
    });
    Scenes().LoadScene("Splash");
    // Only Splash is loaded in this tick. If the nested request were taken in the same frame,
    // Master would replace Splash before the first check.
    engine.Tick(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Splash"});
    engine.Tick(0.02f);
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"Master"});
    EXPECT_EQ(loaded, (std::vector<std::string>{"Splash", "Master"}));
}

}  // namespace
}  // namespace sc
