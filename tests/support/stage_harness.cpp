/*
 * Builds a playable stage without a window: a private data folder with preferences, an engine, a
 * small master scene, the level scene beside it, then the given sections. The constructor keeps a
 * fixed order because later steps read what earlier ones left, such as the stage number stored
 * before the scenes load. After that the test moves time through Frame, on which Step, StepUntil
 * and StartClimb rest, and input through held_, which the pointer source reads. The destructor
 * takes things down with the engine first and the folder last.
 */
#include "stage_harness.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/game_mgr.h"
#include "common/tolvek_utils.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_controller_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/program_input_source.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "flow/master_manager.h"
#include "gameplay/fever_gauge.h"
#include "gameplay/player.h"
#include "scenes/knight_template.h"
#include "scenes/level_scene.h"
#include "scenes/map_tool_scene.h"
#include "scenes/master_scene.h"
#include "scenes/scene_registry.h"
#include "services/external_functions.h"
#include "services/kit/services_kit.h"
#include "services/kit/system_browser.h"
#include "stage/level_mgr.h"

namespace sc::test {

namespace {

GameObject* Child(const char* name, Transform* parent) {
    return GameObject::Create(name, parent);
}
}  // namespace

std::shared_ptr<LevelData> StageHarness::Section(int height, const std::string& name,
                                                 std::vector<LADDER_CATEGORY> ladders) {
    auto level = std::make_shared<LevelData>();
    level->m_strName = name;
    level->m_iTowerHeight = height;
    // Height 4 gives CASTLE, CASTLE, CASTLE, FOOTHOLD; height 1 is a lone FOOTHOLD and height 0
    // leaves the list empty.
    for (int i = 0; i < height; ++i)
        level->m_listCastleCategory.push_back(i + 1 == height ? CASTLE_CATEGORY::FOOTHOLD
                                                              : CASTLE_CATEGORY::CASTLE);
    if (ladders.empty()) ladders.assign(static_cast<std::size_t>(height), LADDER_CATEGORY::NORMAL);
    level->m_listLadderCategory = std::move(ladders);
    level->m_enemyData = EnemyData{ENEMY_CATEGORY::ARCHER, {}};
    return level;
}

void StageHarness::BuildMinimalMaster(Scene&) {
    GameObject* root = GameObject::Create("Root");
    GameObject* objects = Child("Objects", &root->GetTransform());
    // Built before the cameras, since the camera controller is given this knight's transform as
    // its target.
    GameObject* knight = BuildKnight(&objects->GetTransform());
    GameObject* projectiles = Child("Projectiles", &root->GetTransform());
    Child("Flying", &projectiles->GetTransform());
    Child("Spent", &projectiles->GetTransform());

    GameObject* cameras = GameObject::Create("Cameras");
    GameObject* main = Child("Main Camera", &cameras->GetTransform());
    main->SetTag("MainCamera");
    main->GetTransform().SetPosition({0.0f, 4.0f, -12.0f});
    main->AddComponent<Camera>().orthographicSize = 6.0f;
    main->AddComponent<CameraController2D>().SetTarget(&knight->GetTransform());

    GameObject::Create("MasterManager")->AddComponent<MasterManager>();

    GameObject* bar = GameObject::Create("FeverBar");
    Child("Back", &bar->GetTransform());
    Child("Frame", &bar->GetTransform());
    Child("FeverInner", &bar->GetTransform())->AddComponent<Image>();
    bar->AddComponent<FeverGauge>();
}

void StageHarness::BuildMaster(Scene& scene) const {
    BuildMinimalMaster(scene);
    GameObject* root = GameObject::Find("Root");
    // The GameMgr goes in only together with a stage number, which the constructor has by then
    // written to the preferences.
    if (options_.stage > 0) Child("GameMgr", &root->GetTransform())->AddComponent<GameMgr>();
    if (options_.services)
        GameObject::Create("ExternalFunctions")->AddComponent<Ostrel::ExternalFunctions>();
    if (options_.arrowTutorialCanvas) {
        GameObject* overlay = GameObject::Create("ArrowTutorial");
        overlay->AddComponent<Canvas>();
        auto& group = overlay->AddComponent<CanvasGroup>();
        group.alpha = 0.0f;
        overlay->SetActive(false);
        GameObject::Find("Player")->GetComponent<Player>()->m_arrowTutorialCanvas =
            Handle<CanvasGroup>(&group);
    }
}

StageHarness::StageHarness(LevelDataList sections) : StageHarness(std::move(sections), Options{}) {}

StageHarness::StageHarness(LevelDataList sections, Options options) : options_(options) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string id = info ? std::string(info->test_suite_name()) + "_" + info->name() : "run";
    // Parameterized tests have slashes in their names, which would nest folders: suite
    // "Sizes/Climb" with test "Runs/0" becomes "Sizes_Climb_Runs_0". The process id added below
    // keeps parallel runs apart.
    for (char& c : id)
        if (c == '/') c = '_';
    dataDir_ = std::filesystem::temp_directory_path() /
               ("sc_stage_" + id + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_ / "assets");
    DataPaths::SetDataDir(dataDir_);
    DataPaths::SetAssetsDir(dataDir_ / "assets");
    Prefs::Open(dataDir_);
    if (options_.stage > 0) Prefs::Secure().SetInt(GameMgr::kStageKey, options_.stage);

    engine_ = std::make_unique<Engine>(1);
    if (options_.services) {
        SystemBrowser::SetLaunchEnabled(false);
        SystemBrowser::ResetPace();
        ServicesKit::Get().Configure(AdsMode::Complete, dataDir_.string());
    }
    SceneManager& scenes = engine_->Scenes();
    RegisterGameScenes(scenes);
    // Registered after RegisterGameScenes so that this builder takes the place of the one under
    // the same name. The lambda keeps `this`, which stays valid because the harness cannot be
    // copied or moved.
    scenes.Register(MasterScene::kName, MasterScene::kBuildIndex,
                    [this](Scene& scene) { BuildMaster(scene); });
    // held_ is read each time this callback runs, so a Hold made between two frames lasts until
    // the test changes it.
    engine_->GetSystem<InputSystem>().AddSource(std::make_unique<ProgramInputSource>(
        [this](ProgramInputSource& input, double) { input.SetPointerHeld(held_); }));
    // The map tool gets a frame of its own before the master scene joins it; the additive load
    // keeps both.
    if (options_.mapTool) {
        scenes.Register(MapToolScene::kName, MapToolScene::kBuildIndex,
                        [](Scene&) { GameObject::Create("MapToolCanvas"); });
        scenes.LoadScene(MapToolScene::kName);
        Frame();
        scenes.LoadScene(MasterScene::kName, LoadSceneMode::Additive);
    } else {
        scenes.LoadScene(MasterScene::kName);
    }
    Frame();
    scenes.LoadScene(LevelScene::kName, LoadSceneMode::Additive);
    Frame();
    Frame();
    LevelMgr* level = LevelMgr::InLevelScene();
    // With no sections the level scene stays loaded, but no level is set up in it here.
    if (level && !sections.empty()) {
        level->InitializeLevelStat(sections, 0, STAGE_CATEGORY::NORMAL);
        level->Init();
    }
    Frame();
    // The bridge asked for the analytics answer in its Start, a frame after the master scene
    // was built; the answer comes from a worker thread and events are dropped until it is in.
    if (options_.services) ServicesKit::Get().analytics.WaitForWorker();
}

StageHarness::~StageHarness() {
    // The engine goes first, while the preferences are open and the folder exists, so objects that
    // write as they are destroyed still can.
    engine_.reset();
    Prefs::Close();
    DataPaths::SetDataDir({});
    DataPaths::SetAssetsDir({});
    std::filesystem::remove_all(dataDir_);
}

std::vector<std::string> StageHarness::Events() const {
    return ServicesKit::Get().analytics.RecordedEvents();
}

Player& StageHarness::Knight() const {
    return *GameObject::Find("Player")->GetComponent<Player>();
}

Transform& StageHarness::KnightTransform() const {
    return Knight().GetTransform();
}

LevelMgr& StageHarness::Level() const {
    return *LevelMgr::InLevelScene();
}

CameraController2D& StageHarness::CameraController() const {
    return *Camera::Main()->GetGameObject().GetComponent<CameraController2D>();
}

void StageHarness::Frame() {
    engine_->Tick(kFrame);
}

void StageHarness::Step(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 60 for one second does not
    // lose a frame. Anything shorter than half a frame runs none.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
}

bool StageHarness::StepUntil(const std::function<bool()>& done, float limit) {
    const int frames = static_cast<int>(limit / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        // The frame comes before the check, so a condition that already holds still costs one
        // frame. A limit of 0 returns false without asking at all.
        Frame();
        if (done()) return true;
    }
    return false;
}

void StageHarness::StartClimb() {
    Knight().GameStart(false);
    Step(1.0f);
}

}  // namespace sc::test
