// A sample level in the editor, for the screenshot command.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/child_slots.h"
#include "common/headless_frame.h"
#include "common/run_controller.h"
#include "common/tolvek_utils.h"
#include "editor/map_tool_level_file.h"
#include "editor/map_tool_preview_result.h"
#include "editor/map_tool_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "scenes/map_tool_scene.h"
#include "scenes/scene_registry.h"
#include "stage/castle.h"

namespace sc {

namespace {

// Real seconds, not game time. When they run out, the picture goes ahead with whatever the verdict
// shows by then.
constexpr double kVerdictPatienceSeconds = 60.0;

// Where floor `index` of the tower is on the screen.
glm::vec2 FloorOnScreen(const MapToolUI& ui, int index) {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    Camera* camera = ui.m_camera.Get();
    Transform* castle = ChildAt(root, LevelChildren::kCastle);
    if (!castle || !camera) return {};
    // Floors are matched by the index they hold, not by their place among the children, and
    // destroyed ones still in the list are passed over. Without a match the result is (0, 0).
    for (Transform* floor : castle->Children()) {
        const Castle* castle = floor->GetGameObject().GetComponent<Castle>();
        if (!castle || castle->Index() != index || floor->GetGameObject().IsDestroyed()) continue;
        Transform* click = floor->Find("ClickArea");
        const glm::vec3 at = (click ? click : floor)->Position() + glm::vec3(0.0f, 1.25f, 0.0f);
        return glm::vec2(camera->WorldToScreenPoint(at));
    }
    return {};
}

// The pointer moves first so that the press lands on the floor. Press and release go into separate
// ticks, so the button is down for a whole frame in between.
void ClickFloor(Engine& engine, const MapToolUI& ui, int index, int button) {
    InputSystem& input = engine.GetSystem<InputSystem>();
    const glm::vec2 at = FloorOnScreen(ui, index);
    input.QueueEvent(InputEvent::PointerMove(at));
    input.QueueEvent(InputEvent::PointerDown(button, at));
    engine.Tick(HeadlessFrame::kSeconds);
    input.QueueEvent(InputEvent::PointerUp(button, at));
    HeadlessFrame::StepFor(engine, 0.1f);
}

// Fills the editor through its own controls: a tower height of 6, an enemy, some floor clicks and
// a firing pattern. The steps between the calls let new floors appear before `FloorOnScreen` looks
// for them.
void BuildSampleLevel(Engine& engine, MapToolUI& ui) {
    if (InputField* height = ui.m_towerHeightInput.Get()) height->SetText("6");
    ui.CastleHeightConfirm();
    HeadlessFrame::StepFor(engine, 0.1f);
    if (Dropdown* kinds = ui.m_enemyCategoryDropDown.Get()) kinds->SetValue(0);
    ui.AddEnemyData();
    HeadlessFrame::StepFor(engine, 0.1f);
    ClickFloor(engine, ui, 3, 1);
    ClickFloor(engine, ui, 5, 1);
    ClickFloor(engine, ui, 5, 1);
    ClickFloor(engine, ui, 4, 2);
    ui.SetEnemyPattern();
    ui.PatternRecordStart();
    // Each wait counts from the shot before, so the shots fall at about 1.2, 2.0, 2.8 and 4.3 s of
    // the recording.
    for (float wait : {1.2f, 0.8f, 0.8f, 1.5f}) {
        HeadlessFrame::StepFor(engine, wait);
        ui.PatternFireButton();
    }
    ui.PatternRecordStart();
    HeadlessFrame::StepFor(engine, 0.1f);
}

void SaveAndWaitForTheVerdict(Engine& engine, MapToolUI& ui) {
    ui.SavePanel(true);
    if (InputField* name = ui.m_saveLevelNameInput.Get()) name->SetText("Stage_castle_01");
    HeadlessFrame::StepFor(engine, 0.1f);
    ui.SaveConfirm();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kVerdictPatienceSeconds);
    // The verdict is polled between ticks until it stops running or the deadline passes. With 5 ms
    // of sleep a round, 60 s allow at most 12,000 ticks.
    while (ui.Verdict().GetState() == LevelVerdictProcess::State::Running &&
           std::chrono::steady_clock::now() < deadline) {
        engine.Tick(HeadlessFrame::kSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Climbs without ever blocking until the run ends and its card shows.
void PlayThePreviewToItsEnd(Engine& engine, MapToolUI& ui) {
    HeadlessFrame::StepFor(engine, 0.6f);
    if (RunController* run = RunController::Find()) run->StartRun();
    InputSystem& input = engine.GetSystem<InputSystem>();
    // The key stays down through the whole loop and is released after it. The loop gives up after
    // 3000 ticks if no card shows, and does not run at all without a result panel.
    input.QueueEvent(InputEvent::KeyDown(Key::Space));
    const MapToolPreviewResult* result = ui.m_previewResult.Get();
    for (int i = 0; i < 3000 && result && !result->IsShown(); ++i)
        engine.Tick(HeadlessFrame::kSeconds);
    input.QueueEvent(InputEvent::KeyUp(Key::Space));
}

// Another level is saved under the sample's name already.
void AskToReplaceAnotherLevel(Engine& engine, MapToolUI& ui) {
    const std::string name = "Stage_castle_01";
    if (LevelDataMgr* store = ui.m_lvlDataMgr) {
        const std::filesystem::path file = store->EditorFilePath(name);
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        // The temporary stream closes at the end of this statement, so the file is written before
        // `SaveConfirm` runs. Earlier content at that path is replaced.
        std::ofstream(file) << "{}";
    }
    ui.SavePanel(true);
    if (InputField* input = ui.m_saveLevelNameInput.Get()) input->SetText(name);
    HeadlessFrame::StepFor(engine, 0.1f);
    ui.SaveConfirm();
}

}  // namespace

// Loads the editor, builds the same sample for every panel, then adds the steps that the wanted
// panel needs. False means that the editor did not come up; true does not promise that the
// verdict, the preview or the run finished within its limit.
bool MapToolScene::ShowForPicture(Engine& engine, Panel panel) {
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered(kName)) RegisterGameScenes(scenes);
    scenes.LoadScene(kName);
    HeadlessFrame::StepFor(engine, 0.1f);
    GameObject* canvas = GameObject::Find("MapToolCanvas");
    MapToolUI* ui = canvas ? canvas->GetComponent<MapToolUI>() : nullptr;
    if (!ui || !TolvekUtils::GetLevelSceneRoot()) {
        Log::Error("MapTool picture: the editor did not come up");
        return false;
    }
    BuildSampleLevel(engine, *ui);
    // The sample ends with the pattern being edited, which only the pattern picture keeps open.
    if (panel != Panel::Pattern) ui->ClosePatternPanel();
    // The load picture saves first as well, so that there is a level to list.
    if (panel == Panel::None || panel == Panel::Load) SaveAndWaitForTheVerdict(engine, *ui);
    if (panel == Panel::Save) {
        ui->SavePanel(true);
        if (InputField* name = ui->m_saveLevelNameInput.Get()) name->SetText("Stage_castle_01");
    }
    if (panel == Panel::Load) {
        ui->LoadPanel(true);
        HeadlessFrame::StepFor(engine, 0.1f);
        if (MapToolLevelFile* first = FindObjectOfType<MapToolLevelFile>()) first->Pressed();
    }
    // The result picture starts from a preview, so it shares these steps. Loading gets at most 600
    // ticks.
    if (panel == Panel::Preview || panel == Panel::Result) {
        if (InputField* name = ui->m_saveLevelNameInput.Get()) name->SetText("Stage_castle_01");
        ui->PreviewPlay();
        for (int i = 0; i < 600 && !ui->IsLoadDone(); ++i) engine.Tick(HeadlessFrame::kSeconds);
    }
    if (panel == Panel::Result) PlayThePreviewToItsEnd(engine, *ui);
    if (panel == Panel::Overwrite) AskToReplaceAnotherLevel(engine, *ui);
    // The pointer rests on a floor, which the editor highlights and names.
    if (panel == Panel::None)
        engine.GetSystem<InputSystem>().QueueEvent(InputEvent::PointerMove(FloorOnScreen(*ui, 5)));
    // Gives queued input and newly opened panels time to take effect before the picture.
    HeadlessFrame::StepFor(engine, 0.6f);
    return true;
}

}  // namespace sc
