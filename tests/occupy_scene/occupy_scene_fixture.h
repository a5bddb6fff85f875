/*
 * Boots the whole game without a window and lets the occupy tests play it as a player would. SetUp
 * fixes the data folder, clock and screen size and then boots to the master scene. A test writes
 * levels, population and coins to the store, restarts so the game loads them, enters the map from
 * the lobby and opens a seat. Input helpers queue events and tick the engine, which handles them
 * during a frame, while the lookup helpers fetch live objects by name for the checks. Engine
 * frames and the fixed wall clock are moved separately, by Step and PassTime.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input_system.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_castle.h"
#include "occupy/occupy_land.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_ui_manager.h"
#include "occupy/ui_castle_tax.h"
#include "occupy/ui_upgrade_panel.h"
#include "scenes/scene_registry.h"
#include "services/kit/services_kit.h"
#include "tests/support/test_data_dir.h"

namespace sc::test {

// The game as it runs: the real master scene first, the occupy map reached through the
// lobby's control, everything driven by pointer and key input at screen points, on a clock
// the test sets. A restart throws the whole engine away and boots again on the same stores.
class OccupySceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;

    // The data folder, the time and the screen size come before Boot, because Store and the first
    // frames already use them.
    void SetUp() override {
        data = std::make_unique<TestDataDir>("sc_occupy_scene");
        Clock::SetFixed(*Clock::Parse(kStart));
        Screen::SetSize(1080, 1920);
        Boot();
    }
    // Analytics work is waited for while the engine still lives, and the data folder goes last,
    // once nothing writes to it. Language and clock are process-wide, so they are put back for the
    // next test; the screen size is not, and SetUp sets it again.
    void TearDown() override {
        ServicesKit::Get().analytics.WaitForWorker();
        engine.reset();
        Localization::SetCurrentLanguage("English");
        Clock::UseSystem();
        data.reset();
    }

    // What is in the stores before the game starts.
    virtual void Store() {}
    virtual AdsMode Mode() const { return AdsMode::Complete; }

    // Runs for Restart as well as SetUp, so a Store override is called at each boot. One that must
    // write only the first time has to remember that it did, or it overwrites what the game saved.
    void Boot() {
        Store();
        engine = std::make_unique<Engine>();
        ServicesKit::Get().Configure(Mode(), DataPaths::DataDir().string());
        RegisterGameScenes(engine->Scenes());
        engine->Scenes().LoadScene("Master");
        Step(0.5f);
    }
    // The engine is destroyed before the store is closed, then the store is read back from disk,
    // so only what was really saved survives. The fixed clock keeps its time across the restart.
    // References to game objects taken earlier are dangling afterwards.
    void Restart() {
        ServicesKit::Get().analytics.WaitForWorker();
        engine.reset();
        Prefs::Close();
        Prefs::Open(DataPaths::DataDir());
        Boot();
    }

    // Rounds to the nearest whole frame and runs at least one: with frames of 1/60 s, 0.5 gives 30
    // ticks and 0 still gives one.
    void Step(float seconds) {
        const int frames = std::max(1, static_cast<int>(seconds / kFrame + 0.5f));
        for (int i = 0; i < frames; ++i) engine->Tick(kFrame);
    }
    // Jumps the wall clock but ticks one frame only: after 3600 an hour of tax has built up, yet
    // animations have moved by a single frame. Step afterwards when the screen needs time to
    // follow.
    void PassTime(int seconds) {
        Clock::SetFixed(Clock::UtcNow() + std::chrono::seconds(seconds));
        Step(kFrame);
    }

    InputSystem& Input() { return engine->GetSystem<InputSystem>(); }
    // A finger tap at a screen point, as the window feeds it: down, then up a frame later.
    void Tap(glm::vec2 at) {
        Input().QueueEvent(InputEvent::PointerMove(at));
        Input().QueueEvent(InputEvent::PointerDown(0, at));
        engine->Tick(kFrame);
        Input().QueueEvent(InputEvent::PointerUp(0, at));
        engine->Tick(kFrame);
    }
    void Tap(GameObject& object) { Tap(CentreOf(object)); }
    // The same with a finger on a touch screen.
    void Touch(glm::vec2 at) {
        Input().QueueEvent(InputEvent::TouchBegin(0, at));
        engine->Tick(kFrame);
        Input().QueueEvent(InputEvent::TouchEnd(0, at));
        engine->Tick(kFrame);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 20) {
        Input().QueueEvent(InputEvent::PointerMove(from));
        Input().QueueEvent(InputEvent::PointerDown(0, from));
        engine->Tick(kFrame);
        // Step i lies at i/frames of the way: with 20 frames the first move covers a twentieth and
        // the last lands exactly on the end point, where the release follows. The whole drag takes
        // frames + 2 ticks.
        for (int i = 1; i <= frames; ++i) {
            Input().QueueEvent(InputEvent::PointerMove(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))));
            engine->Tick(kFrame);
        }
        Input().QueueEvent(InputEvent::PointerUp(0, to));
        engine->Tick(kFrame);
    }
    void PressKey(Key key) {
        Input().QueueEvent(InputEvent::Make(InputEvent::Type::KeyDown, 0, {}, false, key));
        engine->Tick(kFrame);
        Input().QueueEvent(InputEvent::Make(InputEvent::Type::KeyUp, 0, {}, false, key));
        engine->Tick(kFrame);
    }
    // Read at the moment of the call, so an object still sliding in should be given time to settle
    // before it is tapped.
    static glm::vec2 CentreOf(GameObject& object) {
        return RectTransform::Of(object).ScreenRect().Center();
    }

    GameObject& Named(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << "no \"" << name << "\"";
        return *object;
    }
    std::string ActiveScene() { return engine->Scenes().GetActiveScene()->Name(); }

    // Lobby → the occupy map, through the lobby's control.
    void EnterOccupy() {
        // Needs the lobby on screen. A failed assertion here leaves only this helper; the calling
        // test runs on.
        Tap(Named("OccupyButton"));
        Step(1.0f);
        ASSERT_EQ(ActiveScene(), "Occupy");
    }
    void OpenSlot(int slot) {
        Tap(Named("Slot" + std::to_string(slot)));
        Step(1.0f);
    }

    OccupyUIManager& Panels() { return *Named("UI").GetComponent<OccupyUIManager>(); }
    UIUpgradePanel& Upgrade() { return *Named("UpgradePanel").GetComponent<UIUpgradePanel>(); }
    OccupyManager& Occupy() { return *OccupyManager::getInstance(); }
    GameMgr& Game() { return *GameMgr::getInstance(); }
    // Children of the parent object stand in slot order, so the slot number is the child index;
    // the castles and lands below are found the same way.
    UICastleTax& Tax(int slot) {
        return *Named("UICastles")
                    .GetTransform()
                    .GetChild(slot)
                    ->GetGameObject()
                    .GetComponent<UICastleTax>();
    }
    GameObject& TaxBubble(int slot) {
        return Named("UICastles")
            .GetTransform()
            .GetChild(slot)
            ->GetChild(CastleTaxChildren::kBubble)
            ->GetGameObject();
    }
    OccupyCastle& Castle(int slot) {
        return *Named("OccupyCastles")
                    .GetTransform()
                    .GetChild(slot)
                    ->GetGameObject()
                    .GetComponent<OccupyCastle>();
    }
    OccupyLand& Land(int slot) {
        return *Named("OccupyLands")
                    .GetTransform()
                    .GetChild(slot)
                    ->GetGameObject()
                    .GetComponent<OccupyLand>();
    }
    Camera& MainCamera() { return *Camera::Main(); }
    CameraController2D& Controller() {
        return *MainCamera().GetGameObject().GetComponent<CameraController2D>();
    }
    // A control of the upgrade panel by name ("UpgradeButton" of "CastleSection", ...).
    GameObject& SheetControl(const std::string& section, const std::string& name) {
        // Searching under the section tells apart controls that share a name, such as the
        // UpgradeButton of the castle and that of the land.
        Transform* found = Named(section).GetTransform().Find(name);
        EXPECT_NE(found, nullptr) << "no \"" << name << "\" in \"" << section << "\"";
        return found->GetGameObject();
    }
    std::string TextOf(GameObject& object) { return object.GetComponent<Text>()->text; }

    std::vector<std::string> Events() { return ServicesKit::Get().analytics.RecordedEvents(); }
    int CountEvents(const std::string& name) {
        const auto events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    SilentAudioBackend& Sound() { return *engine->GetSystem<AudioEngine>().Silent(); }
    std::vector<double> PlayTimes(const std::string& clip) {
        std::vector<double> times;
        for (const auto& p : Sound().Played())
            if (p.clip == clip) times.push_back(p.time);
        return times;
    }

    // The position in each list is the slot: {3, 1} stores level 3 for slot 0 and level 1 for slot
    // 1. Slots past the end of a list keep what the store holds.
    void StoreLevels(const std::vector<int>& castles, const std::vector<int>& lands = {}) {
        for (std::size_t i = 0; i < castles.size(); ++i)
            Prefs::Secure().SetInt(OccupyManager::CastleLevelKey(static_cast<int>(i)), castles[i]);
        for (std::size_t i = 0; i < lands.size(); ++i)
            Prefs::Secure().SetInt(OccupyManager::CastleLandLevelKey(static_cast<int>(i)),
                                   lands[i]);
    }

    // Stores a state, boots the game on it and walks to the occupy map.
    void Prepare(const std::vector<int>& castles, const std::vector<int>& lands, int population,
                 int coins) {
        // SetUp has already booted the game once, so the values are written first and Restart then
        // boots it on them.
        StoreLevels(castles, lands);
        Prefs::Secure().SetInt(OccupyManager::kPopulationKey, population);
        Prefs::Secure().SetInt(GameMgr::kCoinKey, coins);
        Restart();
        EnterOccupy();
    }

    // A tax timer stored one hour before this moment has an hour of tax waiting at the first boot.
    static constexpr const char* kStart = "2026/05/01 10:00:00";
    std::unique_ptr<TestDataDir> data;
    // Declared after the data folder so that it is destroyed first even without TearDown.
    std::unique_ptr<Engine> engine;
};

}  // namespace sc::test
