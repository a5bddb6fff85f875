#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "common/headless_frame.h"
#include "common/tolvek_utils.h"
#include "editor/level_verdict_process.h"
#include "editor/map_tool_fire_pattern.h"
#include "editor/map_tool_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/platform/localization.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/platform/sdl/sdl_text_metrics.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "levels/level_data_mgr.h"
#include "scenes/scene_registry.h"
#include "services/kit/services_kit.h"
#include "stage/castle.h"
#include "tests/support/test_data_dir.h"

namespace sc::test {

// The real "MapTool" scene (with the "Level" scene it loads) on a 1080 x 1920 screen, driven
// by pointer and key input as a designer would, with its own data folder.
class MapToolFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = HeadlessFrame::kSeconds;
    enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };

    void SetUp() override {
        data = std::make_unique<TestDataDir>("sc_maptool");
        Screen::SetSize(1080, 1920);
        ServicesKit::Get().Configure(AdsMode::Complete, data->String());
        LevelVerdictProcess::SetProgram(SHIELDCLIMB_BINARY);
        RegisterGameScenes(engine.Scenes());
        engine.Scenes().LoadScene("MapTool");
        Step(0.1f);
        ui = GameObject::Find("MapToolCanvas")->GetComponent<MapToolUI>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(TolvekUtils::GetLevelSceneRoot(), nullptr) << "the editor did not load Level";
    }
    void TearDown() override { ServicesKit::Get().analytics.WaitForWorker(); }

    void Step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    void StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0.0f; t < maxSeconds && !done(); t += kFrame) engine.Tick(kFrame);
    }
    InputSystem& Input() { return engine.GetSystem<InputSystem>(); }

    // A press and a release of `button` at `at`, one frame apart, as a mouse gives them.
    void ClickAt(glm::vec2 at, int button = kLeft) {
        Input().QueueEvent(InputEvent::PointerMove(at));
        Input().QueueEvent(InputEvent::PointerDown(button, at));
        engine.Tick(kFrame);
        Input().QueueEvent(InputEvent::PointerUp(button, at));
        engine.Tick(kFrame);
    }
    glm::vec2 CentreOf(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? RectTransform::Of(*object).ScreenRect().Center() : glm::vec2(0.0f);
    }
    void Click(const std::string& name) { ClickAt(CentreOf(name)); }
    // Focuses the input with a click, types as the platform feed does, and presses Enter.
    void Type(const std::string& inputName, const std::string& text) {
        Click(inputName);
        InputField* field = GameObject::Find(inputName)->GetComponent<InputField>();
        while (!field->GetText().empty()) field->Backspace();
        field->OnTextInput(text);
        field->Submit();
        engine.Tick(kFrame);
    }
    void BuildTower(int height) {
        Type("TowerHeightInput", std::to_string(height));
        Click("HeightConfirm");
        Step(0.1f);
    }
    void AddEnemy() {
        Click("AddEnemy");
        Step(0.05f);
    }

    Transform& CastleContainer() {
        return *TolvekUtils::GetLevelSceneRoot()->GetChild(LevelChildren::kCastle);
    }
    // The live floors of the tower, lowest first.
    std::vector<Castle*> Floors() {
        std::vector<Castle*> floors;
        for (Transform* child : CastleContainer().Children())
            if (!child->GetGameObject().IsDestroyed())
                if (auto* floor = child->GetGameObject().GetComponent<Castle>())
                    floors.push_back(floor);
        std::sort(floors.begin(), floors.end(),
                  [](Castle* a, Castle* b) { return a->Index() < b->Index(); });
        return floors;
    }
    Castle* FloorAt(int index) {
        for (Castle* floor : Floors())
            if (floor->Index() == index) return floor;
        return nullptr;
    }
    glm::vec2 FloorOnScreen(int index) {
        Castle* floor = FloorAt(index);
        EXPECT_NE(floor, nullptr) << "no floor " << index;
        if (!floor) return {};
        Transform* click = floor->GetTransform().Find("ClickArea");
        const glm::vec3 at = click->Position() + glm::vec3(0.0f, 1.25f, 0.0f);
        return glm::vec2(ui->m_camera->WorldToScreenPoint(at));
    }
    // A click on a floor, with Shift or Alt held for the laptop's stand-ins when asked.
    void ClickFloor(int index, int button, Key modifier = Key::Unknown) {
        if (modifier != Key::Unknown) Input().QueueEvent(InputEvent::KeyDown(modifier));
        ClickAt(FloorOnScreen(index), button);
        if (modifier != Key::Unknown) Input().QueueEvent(InputEvent::KeyUp(modifier));
        engine.Tick(kFrame);
    }

    bool Interactable(const std::string& name) {
        return GameObject::Find(name)->GetComponent<sc::Button>()->IsInteractable();
    }
    bool Shown(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }
    Text& EnemyLabel() {
        Transform* list = ui->m_enemyListContent->GetTransform().GetChild(0);
        return *list->GetChild(EnemyEntryChildren::kLabel)->GetGameObject().GetComponent<Text>();
    }
    MapToolStatusLine& Status() { return *ui->m_statusLine; }
    std::vector<float> StoredPattern() {
        return LevelDataMgr::getInstance()->GetEnemyFirePattern();
    }
    std::filesystem::path StagesFolder() { return data->Path() / "Tolvek" / "Stages"; }
    std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits on real time for the verdict child process.
    void WaitForVerdict() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (ui->Verdict().GetState() == LevelVerdictProcess::State::Running &&
               std::chrono::steady_clock::now() < deadline) {
            engine.Tick(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The data folder goes after the engine (members go in reverse order), so what the
    // objects write as they are destroyed lands in it before it is removed.
    std::unique_ptr<TestDataDir> data;
    Engine engine;
    MapToolUI* ui = nullptr;
};

// The editor measured with the fonts the window draws with, once per language of the table
// (the test switches to its language; English is back afterwards).
class MapToolLanguageTest : public MapToolFixture,
                            public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        fonts = std::make_shared<SdlText>();
        if (!fonts->Ok()) GTEST_SKIP() << "no fonts here";
        TextMetrics::SetCurrent(std::make_shared<SdlTextMetrics>(fonts));
        MapToolFixture::SetUp();
    }
    void TearDown() override {
        Localization::SetCurrentLanguage("English");
        TextMetrics::SetCurrent(nullptr);
        MapToolFixture::TearDown();
    }
    std::shared_ptr<SdlText> fonts;
};

}  // namespace sc::test
