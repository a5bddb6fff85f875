#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "levels/level_catalogue_preload.h"
#include "levels/level_data_mgr.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/splash_scene_builder.h"
#include "services/kit/services_kit.h"
#include "tests/support/test_data_dir.h"

namespace sc::test {

namespace {

// What the lobby's level store holds, by name, with the levels it turned away.
std::vector<std::string> CatalogueNames() {
    std::vector<std::string> names;
    const LevelDataMgr* store = LevelDataMgr::FindInstance();
    if (!store) return names;
    for (const LevelDataList* list :
         {&store->TutoLevels(), &store->NormalLevels(), &store->HardLevels()})
        for (const auto& level : *list) names.push_back(level->m_strName);
    for (const auto& rejected : store->Rejections()) names.push_back("rejected " + rejected.name);
    return names;
}

bool LobbyIsBuilt() {
    return GameObject::Find("MasterManager") != nullptr;
}

// Levels read in each frame from the first scene, as the window starts the game, until the
// lobby has stood for a second; and the catalogue the lobby ends with.
struct Start {
    std::vector<long> levelsReadByFrame;
    int lobbyFrame = -1;
    std::vector<std::string> catalogue;
};

Start PlayTheStart(int firstBuildIndex) {
    TestDataDir data("sc_start_slices");
    Start start;
    {
        Engine engine;
        ServicesKit::Get().Configure(AdsMode::Complete, data.String());
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene(firstBuildIndex);
        const int frames = static_cast<int>(5.0f / HeadlessFrame::kSeconds);
        for (int frame = 0; frame < frames; ++frame) {
            const bool before = LobbyIsBuilt();
            const long read = LevelCataloguePreload::LevelsRead();
            engine.Tick(HeadlessFrame::kSeconds);
            start.levelsReadByFrame.push_back(LevelCataloguePreload::LevelsRead() - read);
            if (!before && LobbyIsBuilt()) start.lobbyFrame = frame;
        }
        start.catalogue = CatalogueNames();
        ServicesKit::Get().analytics.WaitForWorker();
    }
    return start;
}

// Every shipped level is read while the splash shows, a few a frame, so the frame that builds
// the lobby reads none of them and no frame reads more than one slice; the lobby then holds
// the same catalogue as one whose bundles are read when first asked for, without the splash
// (the headless runs' way).
TEST(StartFromTheSplash, TheLevelsAreReadAFewAFrameBehindTheLogoAndTheLobbyHoldsThemAll) {
    const Start splash = PlayTheStart(SplashSceneBuilder::kBuildIndex);
    ASSERT_GE(splash.lobbyFrame, 0) << "the lobby did not load";
    EXPECT_EQ(splash.levelsReadByFrame[static_cast<std::size_t>(splash.lobbyFrame)], 0)
        << "the lobby's frame read levels itself";
    EXPECT_LE(*std::max_element(splash.levelsReadByFrame.begin(), splash.levelsReadByFrame.end()),
              LevelCataloguePreload::kLevelsPerStep);

    const Start direct = PlayTheStart(MasterScene::kBuildIndex);
    ASSERT_GE(direct.lobbyFrame, 0);
    EXPECT_GT(direct.levelsReadByFrame[static_cast<std::size_t>(direct.lobbyFrame)],
              LevelCataloguePreload::kLevelsPerStep)
        << "without the splash the lobby reads the levels of its stage as it is built";
    EXPECT_GT(splash.catalogue.size(), 100u);
    EXPECT_EQ(splash.catalogue, direct.catalogue);
}

}  // namespace

}  // namespace sc::test
