#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace sc {
namespace {

// Leaves something behind when it goes, as a collect token crediting its coins might.
class LeavesAnObject : public Component {
  public:
    void OnDestroy() override { GameObject::Create("LeftBehind"); }
};

TEST(SceneUnloadTest, ObjectsMadeWhileASceneGoesAwayGoWithIt) {
    Engine engine;
    engine.Scenes().Register(
        "A", 0, [](Scene&) { GameObject::Create("Holder")->AddComponent<LeavesAnObject>(); });
    engine.Scenes().Register("B", 1, [](Scene&) { GameObject::Create("Other"); });
    engine.Scenes().LoadScene("A");
    engine.Tick(0.02f);
    ASSERT_NE(GameObject::Find("Holder"), nullptr);
    engine.Scenes().LoadScene("B");
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
    EXPECT_EQ(GameObject::Find("LeftBehind"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    // Every object still points at a live scene: the engine's own teardown walks them all.
    std::size_t inScenes = 0;
    for (Scene* scene : engine.Scenes().AllScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            EXPECT_EQ(root->GetScene(), scene);
            ++inScenes;
        }
    EXPECT_EQ(inScenes, engine.ObjectCount()) << "no object is left outside every scene";
}

}  // namespace
}  // namespace sc
