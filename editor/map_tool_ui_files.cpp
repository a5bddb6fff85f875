// The editor's preview, its save and load panels, a new level, and the verdict after a save.
#include <algorithm>
#include <filesystem>

#include "common/child_slots.h"
#include "common/run_controller.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "editor/map_tool_level_file.h"
#include "editor/map_tool_ui.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/localization.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/stage_stats.h"
#include "stage/castle.h"

namespace sc {

namespace {

// Moves the editor between building a level, previewing it and keeping it as a file. A preview
// hands the built tower to the level data manager, loads the master and level scenes beside the
// editor's own and slides the tool panel away; opening the panel again ends it. A load takes the
// same road: it starts a preview only to get a fresh level scene, then ends it once the scenes are
// in. m_bIsNowPlay and m_bIsLoadDone tell the steps apart, since the scenes load over several
// frames. A save checks the floors against the typed height, asks before replacing another file,
// writes, and then starts the bot's check.
constexpr glm::vec2 kFileEntryAt{314.0f, -50.0f};
constexpr float kFileEntryStep = 75.0f;
constexpr float kFileListWidth = 628.0f;
constexpr float kFileListBase = 100.0f;
using StatusKind = MapToolStatusLine::Kind;

// A handle that no longer leads to an object is passed over, so callers need not check their
// panels.
void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

void ClearInput(const Handle<InputField>& input) {
    if (InputField* field = input.Get()) field->SetText("");
}

// A missing field reads as empty text, just as an empty one does.
std::string InputText(const Handle<InputField>& input) {
    const InputField* field = input.Get();
    return field ? field->GetText() : std::string();
}

}  // namespace

// Fills both lists in step, so entry i of each describes the same floor. They are emptied first:
// on false, with no castle or no floors, the caller holds two empty lists and nothing stale.
bool MapToolUI::CollectFloors(std::vector<CASTLE_CATEGORY>& kinds,
                              std::vector<LADDER_CATEGORY>& ladders) const {
    kinds.clear();
    ladders.clear();
    Transform* castle = CastleContainer();
    if (!castle) return false;
    std::vector<const Castle*> floors;
    for (Transform* child : castle->Children()) {
        // A destroyed floor can still be among the children; counted, it would make the tower look
        // taller than it is.
        if (child->GetGameObject().IsDestroyed()) continue;
        if (const Castle* floor = child->GetGameObject().GetComponent<Castle>())
            floors.push_back(floor);
    }
    // The order of the children is not relied on: the lists must run by floor index. Floors with
    // equal indices keep their child order.
    std::stable_sort(floors.begin(), floors.end(),
                     [](const Castle* a, const Castle* b) { return a->Index() < b->Index(); });
    for (const Castle* floor : floors) {
        kinds.push_back(floor->m_castleCategory);
        ladders.push_back(floor->LadderCategory());
    }
    return !kinds.empty();
}

// With bToRefreshScene the manager's data is played as it stands, which a load or a replay needs;
// otherwise the height field and the standing tower are copied into it first. Nothing happens
// while a preview is on, so a restart has to call EndPreview before this.
void MapToolUI::PreviewPlay(bool bToRefreshScene) {
    if (m_bIsNowPlay || !m_lvlDataMgr) return;
    if (!bToRefreshScene) {
        m_lvlDataMgr->SetTowerHeight(HeightInputValue(true));
        std::vector<CASTLE_CATEGORY> kinds;
        std::vector<LADDER_CATEGORY> ladders;
        CollectFloors(kinds, ladders);
        m_lvlDataMgr->SetCastleCategoryList(kinds);
        m_lvlDataMgr->SetLadderCategoryList(ladders);
    }
    // The preview's lobby names the level by the name it is saved under, when it has one.
    const std::string name = InputText(m_saveLevelNameInput);
    m_lvlDataMgr->SetEditedLevelName(LevelDataMgr::IsValidEditorLevelName(name) ? name : "");
    StartRoutine("PreviewPlayRoutine", PreviewPlayRoutine());
}

// Puts away the old level scene, then loads master and level one after the other, waiting for
// each. Only when both are in are the editor's panel, light, hint strip, status line and camera
// put out of the way; EndPreview brings back all of these but the panel.
Routine MapToolUI::PreviewPlayRoutine() {
    m_bIsNowPlay = true;
    // Cleared before the first wait, or RefreshLvlSceneRoutine could take the end of an earlier
    // load for the end of this one.
    m_bIsLoadDone = false;
    // The highlight comes off while the floor that wears it is still loaded.
    HighlightFloor(nullptr);
    if (Scenes().SceneCount() > 1) {
        const auto unload = Scenes().UnloadSceneAsync(SceneNames::kLevel);
        while (unload && !unload->IsDone()) co_await NextFrame();
    }
    const auto master = Scenes().LoadScene(SceneNames::kMaster, LoadSceneMode::Additive);
    while (master && !master->IsDone()) co_await NextFrame();
    const auto level = Scenes().LoadScene(SceneNames::kLevel, LoadSceneMode::Additive);
    while (level && !level->IsDone()) co_await NextFrame();
    SlideToolPanel(false);
    m_bIsToolPanelExpanded = false;
    // Open, its foot would hang below the slid-away panel into the preview's view.
    SetActive(m_enemyPatternPanel, false);
    SetActive(m_mapToolLight, false);
    SetActive(m_hintStrip, false);
    if (MapToolStatusLine* status = m_statusLine.Get()) status->SetHidden(true);
    // The master scene's stage camera shows the play; the editor's would draw over it.
    if (Camera* camera = m_camera.Get()) camera->SetEnabled(false);
    // The hit count is compared with this at the end of the run, so hits from before the preview
    // are not blamed on it.
    m_iBodyHitsAtStart = StageStats::Current().bodyHits;
    // From here on OnPreviewRunEnded accepts an end of the run, and a waiting
    // RefreshLvlSceneRoutine goes on to open the panel.
    m_bIsLoadDone = true;
    if (!m_bStartRunWhenLoaded) co_return;
    // Good for one load only: the next ordinary preview waits in the lobby again.
    m_bStartRunWhenLoaded = false;
    // The master scene's objects start in the frame after its load.
    co_await NextFrame();
    if (RunController* run = RunController::Find()) run->StartRun();
}

void MapToolUI::OnPreviewRunEnded(bool bCleared) {
    MapToolPreviewResult* result = m_previewResult.Get();
    // Only the first end of a run counts: shots still hit a body that is down.
    if (!m_bIsNowPlay || !m_bIsLoadDone || !result || result->IsShown()) return;
    // Stays empty unless a shot hit the body in this run. With 4 hits at the start, 5 at the end
    // name the level's enemy; still 4 means that something other than a shot ended it.
    std::optional<ENEMY_CATEGORY> shotBy;
    // The level's one enemy fired every shot there is.
    if (m_lvlDataMgr && StageStats::Current().bodyHits > m_iBodyHitsAtStart)
        if (const auto& enemy = m_lvlDataMgr->GetEnemyData()) shotBy = enemy->m_category;
    const MapToolPreviewResult::Outcome outcome = MapToolPreviewResult::Read(bCleared, shotBy);
    Log::Info("MapTool: the preview run {}",
              bCleared ? "cleared the level"
                       : fmt::format("died on floor {} ({})", outcome.iFloor, outcome.causeKey));
    // The card covers the stage: nothing goes on firing at the body under it.
    StopLevelScene();
    result->Show(outcome);
}

void MapToolUI::HidePreviewResult() {
    if (MapToolPreviewResult* result = m_previewResult.Get()) result->Hide();
}

// EndPreview has to come first, because it clears m_bIsNowPlay and PreviewPlay returns at once
// while that is set. The panel stays slid away throughout, and the level data handed over for the
// first run is used again.
void MapToolUI::PlayPreviewAgain() {
    if (!m_bIsNowPlay) return;
    HidePreviewResult();
    EndPreview();
    m_bStartRunWhenLoaded = true;
    PreviewPlay(true);
}

void MapToolUI::BackToEditor() {
    HidePreviewResult();
    // ExpandToolPanel is a toggle, so calling it with the panel open would shut it. Opening it is
    // also what ends the preview.
    if (!m_bIsToolPanelExpanded) ExpandToolPanel();
}

namespace {

// Measures down from the top edge of the panel's parent rect: with that edge at 540, a drop of 765
// gives -225 and a drop of 105 gives 435. Without a parent rect the edge counts as 0.
float BelowCanvasTop(GameObject* panel, float drop) {
    const RectTransform* canvas = panel ? RectTransform::Of(*panel).ParentRect() : nullptr;
    return (canvas ? canvas->LocalRect().max.y : 0.0f) - drop;
}

}  // namespace

float MapToolUI::ExpandedY() const {
    return BelowCanvasTop(m_toolPanel.Get(), kExpandedDrop);
}

float MapToolUI::CollapsedY() const {
    return BelowCanvasTop(m_toolPanel.Get(), kCollapsedDrop);
}

// Only moves the panel and words its button; the callers keep m_bIsToolPanelExpanded in step
// themselves.
void MapToolUI::SlideToolPanel(bool bExpanding) {
    GameObject* panel = m_toolPanel.Get();
    if (!panel) return;
    // A slide still under way would go on pulling the panel against the new one.
    Tweens::Kill(&panel->GetTransform());
    // Slid away, only the slide button stays in sight: the panel's backing would lie over the
    // top of the screen, where the preview's lobby shows the coins.
    const float y = bExpanding ? ExpandedY() : CollapsedY();
    // Held as a handle because the slide's end comes later, when the image may be gone. The
    // backing is switched on before an opening slide but off only after a closing one, so it is
    // seen during both.
    Handle<Image> backing(panel->GetComponent<Image>());
    if (bExpanding && backing) backing->SetEnabled(true);
    // On real time: a preview may end while the game's time is slowed or stopped.
    Tweens::MoveLocalY(panel->GetTransform(), y, kSlideSeconds)
        .SetEase(Ease::InOutBack)
        .SetUpdate(true)
        .OnComplete([backing, bExpanding] {
            if (backing) backing->SetEnabled(bExpanding);
        });
    if (Text* label = m_toolPanelToggleLabel.Get())
        ShowKeyed(*label, bExpanding ? "MapToolHideTools" : "MapToolShowTools");
}

// Works as a toggle. Shutting the panel also closes the pattern panel; opening it during a preview
// ends that preview, which is the way back to editing.
void MapToolUI::ExpandToolPanel() {
    if (m_bIsToolPanelExpanded) {
        SlideToolPanel(false);
        m_bIsToolPanelExpanded = false;
        ClosePatternPanel();
        return;
    }
    SlideToolPanel(true);
    m_bIsToolPanelExpanded = true;
    if (m_bIsNowPlay) EndPreview();
}

// Undoes what PreviewPlayRoutine hid, except for the panel, which the caller moves if it wants to.
// Only the master scene is unloaded; the level scene stays, as the tower being edited stands in
// it.
void MapToolUI::EndPreview() {
    // The enemies are stopped while the master scene is still there: stopping puts away the
    // wind-up alert, which is the master camera rig's, and an unloading scene is no longer
    // found by name.
    StopLevelScene();
    HidePreviewResult();
    Scenes().UnloadSceneAsync(SceneNames::kMaster);
    SetActive(m_mapToolLight, true);
    SetActive(m_hintStrip, true);
    if (MapToolStatusLine* status = m_statusLine.Get()) status->SetHidden(false);
    if (Camera* camera = m_camera.Get()) camera->SetEnabled(true);
    m_bIsNowPlay = false;
    PlaceEnemyOnTower();
    // The run may have left the game's time slowed or stopped; editing goes on at normal speed.
    Time::SetScale(1.0f);
}

// A run that ends with the result card comes through here twice, once before the card is shown and
// again in EndPreview, so the receivers must bear getting these messages repeatedly. Objects
// without a matching method are no error.
void MapToolUI::StopLevelScene() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    if (root && root->ChildCount() > LevelChildren::kEnemies) {
        root->GetChild(LevelChildren::kEnemies)
            ->GetGameObject()
            .BroadcastMessage("StopAttack", {}, SendOptions::DontRequireReceiver);
        GameObject& castle = root->GetChild(LevelChildren::kCastle)->GetGameObject();
        castle.BroadcastMessage("ActiveTrap", false, SendOptions::DontRequireReceiver);
        // Editing goes on with the tower as built: traps the fever broke stand again and a
        // killed enemy is back on the top.
        castle.BroadcastMessage("RepairTrap", {}, SendOptions::DontRequireReceiver);
    }
}

// Gets a fresh level scene by starting a preview on the manager's data and ending it as soon as
// its load is done.
void MapToolUI::RefreshLvlScene() {
    PreviewPlay(true);
    // One wait per refresh: a load asks for two (its setup and its confirm), and two waits
    // ending in the same frame would end the preview and then hide the tool panel again.
    StopRoutine("RefreshLvlSceneRoutine");
    StartRoutine("RefreshLvlSceneRoutine", RefreshLvlSceneRoutine());
}

Routine MapToolUI::RefreshLvlSceneRoutine() {
    while (!m_bIsLoadDone) co_await NextFrame();
    // The toggle opens the panel here, because PreviewPlayRoutine marks it as slid away before it
    // sets m_bIsLoadDone.
    ExpandToolPanel();
}

// Without bDeleteAllData only the panels and fields are emptied and the manager's data is kept;
// SetupLoadedLevel depends on that, as the level just loaded is in it.
void MapToolUI::NewLevel(bool bDeleteAllData) {
    if (RectTransform* list = m_enemyListContent.Get())
        for (Transform* entry : list->GetTransform().Children()) Destroy(&entry->GetGameObject());
    ResetPatternPanel();
    ClosePatternPanel();
    ClearInput(m_towerHeightInput);
    ClearInput(m_saveLevelNameInput);
    RefreshLvlScene();
    if (bDeleteAllData && m_lvlDataMgr) {
        m_lvlDataMgr->DeleteLevelData();
        // The editor always works on a level: a new, empty one.
        m_lvlDataMgr->InitOneLevelData();
        m_verdict.Cancel();
        // With no file of its own, the new level asks before it replaces any existing file.
        m_ownFileName.clear();
        if (MapToolStatusLine* status = m_statusLine.Get()) status->Clear();
    }
    FrameTower(0);
}

// The overwrite question is put away on opening as well as on closing, so an old one does not
// reappear with the panel. The name check runs only while the panel is open.
void MapToolUI::SavePanel(bool bOpen) {
    SetActive(m_savePanel, bOpen);
    SetActive(m_overwritePanel, false);
    if (bOpen)
        StartRoutine("SaveAvailableCheck", SaveAvailableCheck());
    else
        StopRoutine("SaveAvailableCheck");
}

Routine MapToolUI::SaveAvailableCheck() {
    while (true) {
        // Besides "Stage_", the name must stay a plain file name inside the stages folder.
        if (Button* confirm = m_saveConfirmButton.Get())
            confirm->interactable =
                LevelDataMgr::IsValidEditorLevelName(InputText(m_saveLevelNameInput));
        co_await NextFrame();
    }
}

void MapToolUI::SaveConfirm() {
    SaveLevelAs(InputText(m_saveLevelNameInput), false);
}

void MapToolUI::OverwriteConfirm() {
    SetActive(m_overwritePanel, false);
    SaveLevelAs(InputText(m_saveLevelNameInput), true);
}

void MapToolUI::OverwriteCancel() {
    SetActive(m_overwritePanel, false);
}

// Saving again under the level's own name is no replacement and needs no question. The error_code
// form of exists gives false on a failed lookup instead of throwing.
bool MapToolUI::WouldReplaceAnotherFile(const std::string& name) const {
    if (!m_lvlDataMgr || name == m_ownFileName) return false;
    std::error_code error;
    return std::filesystem::exists(m_lvlDataMgr->EditorFilePath(name), error);
}

void MapToolUI::WatchNameLimit(const Handle<InputField>& input) {
    InputField* field = input.Get();
    if (!field) return;
    field->onCharacterLimitReached.Subscribe([self = Handle<MapToolUI>(this), field] {
        if (!self) return;
        Log::Warn("MapTool: a level name has at most {} characters; the rest was left out",
                  field->characterLimit);
        self->ShowStatus(StatusKind::Error, "MapToolNameCut",
                         {std::to_string(field->characterLimit)});
    });
}

// Every early return leaves the save panel open, so the user can correct the cause and try again.
// When the question is asked the save stops there; OverwriteConfirm then runs all of it anew with
// bReplace set.
void MapToolUI::SaveLevelAs(const std::string& name, bool bReplace) {
    if (!m_lvlDataMgr) return;
    const int height = HeightInputValue(true);
    m_lvlDataMgr->SetTowerHeight(height);
    std::vector<CASTLE_CATEGORY> kinds;
    std::vector<LADDER_CATEGORY> ladders;
    // With a height typed but no tower standing, a plain one is saved: height 5 gives four CASTLE
    // floors, a FOOTHOLD as the last, and five NORMAL ladders. The test for a positive height
    // keeps height - 1 from going below zero in the cast to an unsigned size.
    if (!CollectFloors(kinds, ladders) && height > 0) {
        kinds.assign(static_cast<std::size_t>(height - 1), CASTLE_CATEGORY::CASTLE);
        kinds.push_back(CASTLE_CATEGORY::FOOTHOLD);
        ladders.assign(static_cast<std::size_t>(height), LADDER_CATEGORY::NORMAL);
    }
    // The height is tested by itself too, because height 0 with no floors would pass as a match.
    if (static_cast<int>(kinds.size()) != height || height <= 0) {
        Log::Error("Height is different with castleCount!!!!");
        ShowStatus(StatusKind::Error, "MapToolHeightMismatch",
                   {std::to_string(height), std::to_string(kinds.size())});
        return;
    }
    if (!bReplace && WouldReplaceAnotherFile(name)) {
        if (Text* question = m_overwriteQuestion.Get())
            question->text = Localization::Fill("MapToolOverwrite", {name});
        SetActive(m_overwritePanel, true);
        return;
    }
    m_lvlDataMgr->SetCastleCategoryList(kinds);
    m_lvlDataMgr->SetLadderCategoryList(ladders);
    if (!m_lvlDataMgr->SaveLevel(name)) {
        ShowStatus(StatusKind::Error, "MapToolSaveFailed", {name, m_lvlDataMgr->LastFileProblem()});
        return;
    }
    // Set only once the file is written; from then on, saving under this name replaces it without
    // a question.
    m_ownFileName = name;
    SavePanel(false);
    StartVerdict(name);
}

// Hands the status line a function instead of finished text, so the message can be worded again
// from its key and values.
void MapToolUI::ShowStatus(MapToolStatusLine::Kind kind, const std::string& key,
                           std::vector<std::string> values) {
    m_bVerdictOnLine = false;
    if (MapToolStatusLine* status = m_statusLine.Get())
        status->Show(kind,
                     [key, values = std::move(values)] { return Localization::Fill(key, values); });
}

// Needs m_lvlDataMgr to be set, which SaveLevelAs has checked.
void MapToolUI::StartVerdict(const std::string& levelName) {
    m_verdictLevel = levelName;
    m_verdict.Start(m_lvlDataMgr->EditorFilePath(levelName));
    // A check that could not even start has its answer already, so it is shown in place of the
    // "checking" message.
    if (m_verdict.GetState() == LevelVerdictProcess::State::Failed) {
        ShowVerdict();
        return;
    }
    m_bVerdictOnLine = true;
    if (MapToolStatusLine* status = m_statusLine.Get())
        status->Show(StatusKind::Success, [levelName] {
            return Localization::Fill("MapToolSaved", {levelName}) + " " +
                   Localization::Translate("MapToolChecking");
        });
}

// The kind is settled now, and anything but a beaten level counts as an error, a failed check
// included. The words are made on demand, through a handle that yields empty text once the editor
// is gone.
void MapToolUI::ShowVerdict() {
    MapToolStatusLine* status = m_statusLine.Get();
    if (!status) return;
    m_bVerdictOnLine = true;
    // The process keeps its answer, so a change of language words the verdict again.
    status->Show(m_verdict.Beaten() ? StatusKind::Success : StatusKind::Error,
                 [self = Handle<MapToolUI>(this), level = m_verdictLevel] {
                     if (!self) return std::string();
                     return level + ": " + Localization::Translate("MapToolBotCheck") + " " +
                            self->Verdict().LocalizedLine();
                 });
}

// The file list is built anew at each opening, so the old entries go first and the scroll returns
// to the top.
void MapToolUI::LoadPanel(bool bOpen) {
    if (!bOpen) {
        SetActive(m_loadPanel, false);
        StopRoutine("LoadAvailableCheck");
        return;
    }
    SetActive(m_loadPanel, true);
    RectTransform* list = m_LevelFileContent.Get();
    if (list) {
        for (Transform* entry : list->GetTransform().Children()) Destroy(&entry->GetGameObject());
        ScrollListTo(*list, 0.0f);
    }
    int n = 0;
    if (m_lvlDataMgr) {
        m_lvlDataMgr->LoadLevelList();
        for (const std::string& name : m_lvlDataMgr->LevelNames()) {
            GameObject* entry =
                list ? Instantiate(m_tmpl_LevelFileContent, &list->GetTransform()) : nullptr;
            // No list or no entry made: the remaining names would fare the same, so the loop ends.
            if (!entry) break;
            entry->GetTransform().SetLocalPosition(
                {kFileEntryAt.x, kFileEntryAt.y - kFileEntryStep * static_cast<float>(n), 0.0f});
            if (auto* file = entry->GetComponent<MapToolLevelFile>()) file->Init(name);
            ++n;
        }
    }
    // The height follows the number of entries: one gives 100, three give 250, with the third
    // placed at -200. With no files it comes to 25.
    if (list)
        list->SetSizeDelta(
            {kFileListWidth, static_cast<float>(n - 1) * kFileEntryStep + kFileListBase});
    StartRoutine("LoadAvailableCheck", LoadAvailableCheck());
}

// Looser than the check for saving: the name need only contain "Stage_", and whether there is such
// a file is settled in LoadConfirm.
Routine MapToolUI::LoadAvailableCheck() {
    while (true) {
        if (Button* confirm = m_loadConfirmButton.Get())
            confirm->interactable =
                InputText(m_loadLevelNameInput).find("Stage_") != std::string::npos;
        co_await NextFrame();
    }
}

// A missing or unreadable file returns before the own file name, the fields or the scene are
// touched, and the load panel stays open for another try.
void MapToolUI::LoadConfirm() {
    if (!m_lvlDataMgr) return;
    const std::string name = InputText(m_loadLevelNameInput);
    if (!m_lvlDataMgr->CheckFileExist(name)) {
        Log::Warn("Can't find <{}> level", name);
        ShowStatus(StatusKind::Error, "MapToolNotFound", {name});
        return;
    }
    // A file that is listed but cannot be read is logged by the store, and nothing changes.
    if (!m_lvlDataMgr->LoadLevel(name)) {
        ShowStatus(StatusKind::Error, "MapToolLoadFailed", {name, m_lvlDataMgr->LastFileProblem()});
        return;
    }
    ShowStatus(StatusKind::Success, "MapToolLoaded", {name});
    m_ownFileName = name;
    // SetupLoadedLevel goes through NewLevel, which empties this field, so the name has to be put
    // in after the load.
    if (InputField* save = m_saveLevelNameInput.Get()) save->SetText(name);
    ClearInput(m_loadLevelNameInput);
    LoadPanel(false);
    RefreshLvlScene();
}

// NewLevel must run first: it empties the height field and the enemy list that are filled here,
// and frames the camera for a height of 0. A level without an enemy leaves the list empty.
void MapToolUI::SetupLoadedLevel(const std::optional<EnemyData>& enemy, int iTowerHeight) {
    NewLevel(false);
    if (InputField* height = m_towerHeightInput.Get())
        height->SetText(std::to_string(iTowerHeight));
    if (enemy) AddEnemyEntry(enemy->m_category);
    StartRoutine("RepositionEnemyListContents", RepositionEnemyListContents());
    FrameTower(iTowerHeight);
}

}  // namespace sc
