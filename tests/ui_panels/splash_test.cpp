#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "flow/splash_scene.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/splash_scene_builder.h"

namespace sc::test {

namespace {

// The splash in front of a small stand-in for the master scene at its build position.
class SplashTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;

    void SetUp() override {
        engine.Scenes().Register(SplashSceneBuilder::kName, SplashSceneBuilder::kBuildIndex,
                                 SplashSceneBuilder::Build);
        engine.Scenes().Register("Next", MasterScene::kBuildIndex,
                                 [](Scene&) { GameObject::Create("NextRoot"); });
        engine.Scenes().LoadScene(SplashSceneBuilder::kBuildIndex);
        engine.Tick(kFrame);  // the scene is built at the end of this frame
        engine.Tick(kFrame);  // and the splash starts in this one
        splash = engine.FindObjectOfType<SplashScene>();
        ASSERT_NE(splash, nullptr);
        logo = splash->logo.Get();
        black = splash->black.Get();
    }
    // Steps to `seconds` of game time since the splash started.
    void StepTo(double seconds) {
        while (engine.GetTime().time < seconds) engine.Tick(kFrame);
    }
    // The logo fades by colour while its alpha stays 1, so one colour channel is enough to follow
    // the fade.
    float Grey() { return logo->color.x; }
    bool NextLoaded() {
        Scene* next = engine.Scenes().GetSceneByName("Next");
        return next && next->IsLoaded();
    }

    Engine engine;
    SplashScene* splash = nullptr;
    Image* logo = nullptr;
    Image* black = nullptr;
};

TEST_F(SplashTest, TheLogoFadesInHoldsAndFadesOutThenTheNextSceneLoads) {
    // Setup has already used two frames, so all later times are relative to this one.
    const double start = engine.GetTime().time;
    EXPECT_FALSE(black->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(logo->color.w, 1.0f);
    StepTo(start + 0.2);
    // Halfway after 0.2 s and nearly full after 0.5 s; the tolerance allows for whole frames.
    EXPECT_NEAR(Grey(), 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(logo->color.y, logo->color.x);
    StepTo(start + 0.5);
    EXPECT_GT(Grey(), 0.9f);
    StepTo(start + 2.35);
    EXPECT_GT(Grey(), 0.9f);
    EXPECT_TRUE(logo->GetGameObject().ActiveSelf());
    StepTo(start + 2.6);
    // The fade out is about halfway here, after the logo was still bright at 2.35 s.
    EXPECT_NEAR(Grey(), 0.5f, 0.12f);
    EXPECT_FALSE(NextLoaded());
    StepTo(start + 2.75);
    EXPECT_FALSE(NextLoaded());
    StepTo(start + 2.9);
    EXPECT_TRUE(NextLoaded());
    // The splash scene is gone by now, yet its object outlives it to fade the cover over the new
    // scene.
    EXPECT_EQ(engine.Scenes().GetSceneByName(SplashSceneBuilder::kName), nullptr);
    EXPECT_FALSE(logo->GetGameObject().ActiveSelf());
    ASSERT_TRUE(black->GetGameObject().ActiveSelf());
    // The cover is dark and still mostly opaque; from here on its alpha falls.
    EXPECT_LT(black->color.x, 0.1f);
    EXPECT_GT(black->color.w, 0.5f);
    StepTo(start + 3.05);
    EXPECT_LT(black->color.w, 0.8f);
    EXPECT_GT(black->color.w, 0.2f);
    // The handle is taken while the splash is alive and turns false once it is destroyed. The raw
    // pointers must not be used after the next step.
    Handle<SplashScene> handle(splash);
    StepTo(start + 3.4);
    EXPECT_FALSE(handle) << "the splash object is gone after the cover's fade";
    EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
}

// The next scene's slow work goes a slice a frame while the logo shows, and ends when a
// slice says it was the last.
TEST_F(SplashTest, TheWorkAheadRunsOneSliceAFrameUntilItIsDone) {
    std::vector<std::int64_t> frames;
    splash->prepareStep = [&] {
        frames.push_back(engine.GetTime().frameCount);
        return frames.size() < 5;
    };
    StepTo(engine.GetTime().time + 1.0);
    ASSERT_EQ(frames.size(), 5u);
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
    EXPECT_FALSE(NextLoaded()) << "the work ahead does not hasten the load";
}

// The order matters because scenes are loaded by build index.
TEST(SplashRegistry, TheSplashIsFirstAndTheMasterSceneSecond) {
    Engine engine;
    RegisterGameScenes(engine.Scenes());
    EXPECT_EQ(engine.Scenes().NameOfBuildIndex(0), "Splash");
    EXPECT_EQ(engine.Scenes().NameOfBuildIndex(1), "Master");
}

}  // namespace

}  // namespace sc::test
