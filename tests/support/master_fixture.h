#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/player.h"
#include "scenes/scene_registry.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "services/kit/system_browser.h"
#include "stage/level_mgr.h"
#include "tests/support/test_data_dir.h"
#include "ui/uifx.h"

namespace sc::test {

// The real master scene (and the level scene it loads) over the shipped levels, with its own
// preference folder and the services kit answering videos as `Mode()` says.
class MasterFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;

    virtual AdsMode Mode() const { return AdsMode::Complete; }

    void SetUp() override {
        data = std::make_unique<TestDataDir>("sc_master");
        dataDir = data->Path();
        BeforeMasterLoads();
        ServicesKit::Get().Configure(Mode(), dataDir.string());
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene("Master");
        for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
        // Events logged before the analytics answer are dropped, as in the game: a test's
        // events must not depend on the worker thread's timing.
        ServicesKit::Get().analytics.WaitForWorker();
        ASSERT_NE(LevelMgr::InLevelScene(), nullptr) << "the level scene did not load";
        master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
        ui = GameObject::Find("UI")->GetComponent<MasterUIManager>();
        ASSERT_NE(master, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(master->GetPlayer(), nullptr);
    }
    void TearDown() override { ServicesKit::Get().analytics.WaitForWorker(); }
    // Preferences written here are what the master scene reads when it is created.
    virtual void BeforeMasterLoads() {}

    void Step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    UIFX& Fx() { return *GameObject::Find("Panels")->GetComponent<UIFX>(); }
    GameObject& PanelObject(MASTER_UI_PANEL panel) {
        return Fx().GetTransform().GetChild(static_cast<int>(panel))->GetGameObject();
    }
    bool Shown(MASTER_UI_PANEL panel) { return PanelObject(panel).ActiveSelf(); }
    float Alpha(MASTER_UI_PANEL panel) {
        return PanelObject(panel).GetComponent<CanvasGroup>()->alpha;
    }
    Player& Knight() { return *master->GetPlayer(); }
    // Collect-effect tokens in flight under "EffectPanel".
    int FlyingTokens() {
        int n = 0;
        for (Transform* child : GameObject::Find("EffectPanel")->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf() &&
                child->GetGameObject().Name() == "CollectToken")
                ++n;
        return n;
    }
    LevelMgr& Level() { return *LevelMgr::InLevelScene(); }
    GameMgr& Game() { return *GameMgr::getInstance(); }
    CameraController2D& Controller() {
        return *Camera::Main()->GetGameObject().GetComponent<CameraController2D>();
    }
    int RatingRequests() {
        return static_cast<int>(ServicesKit::Get().dialogs.RatingRequests().size());
    }

    // Play state without the knight climbing: the run controller's own bookkeeping.
    void EnterPlayPanel() {
        master->SetLobbyForTest(false);
        ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
        Step(1.5f);
    }

    // The data folder goes after the engine (members go in reverse order), so what the
    // objects write as they are destroyed lands in it before it is removed.
    std::unique_ptr<TestDataDir> data;
    std::filesystem::path dataDir;
    Engine engine;
    MasterManager* master = nullptr;
    MasterUIManager* ui = nullptr;
};

}  // namespace sc::test
