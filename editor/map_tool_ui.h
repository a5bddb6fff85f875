#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "common/game_types.h"
#include "editor/level_verdict_process.h"
#include "editor/map_tool_preview_result.h"
#include "editor/map_tool_status_line.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object_template.h"
#include "levels/level_data_mgr.h"
#include "levels/level_file.h"

namespace sc {

class Button;
class Camera;
class Castle;
class Dropdown;
class GameObject;
class Image;
class InputField;
class LevelMgr;
class MeshRenderer;
class RectTransform;
class Text;

// The level editor, on "MapToolCanvas" of the "MapTool" scene: builds one level (tower height,
// floor and ladder kinds by clicking the tower, the enemy and its fire pattern recorded by
// tapping), previews it through the master scene, saves and loads it as an editor file, and
// after every save shows how the bot fared on it.
class MapToolUI : public Component {
  public:
    // The tool panel's bottom edge under the screen's top: open, the panel reaches the top;
    // slid away, only its bottom row (the slide button) shows, on a tall screen as on a short one.
    static constexpr float kExpandedDrop = 765.0f;
    static constexpr float kCollapsedDrop = 105.0f;
    static constexpr float kSlideSeconds = 0.5f;
    // The range the level files hold.
    static constexpr int kMinTowerHeight = LevelFile::kMinTowerHeight;
    static constexpr int kMaxTowerHeight = LevelFile::kMaxTowerHeight;

    // Set in the scene.
    Handle<GameObject> m_toolPanel;
    Handle<RectTransform> m_enemyListContent;
    Handle<GameObject> m_enemyPatternPanel;
    Handle<GameObject> m_FireButton;
    Handle<RectTransform> m_FirePatternContent;
    Handle<Text> m_patternEnemyName;
    // The line under the pattern list that says what its values are.
    Handle<Text> m_patternNote;
    Handle<Image> m_recordButtonImage;
    Handle<GameObject> m_savePanel;
    Handle<GameObject> m_loadPanel;
    Handle<InputField> m_saveLevelNameInput;
    Handle<InputField> m_loadLevelNameInput;
    Handle<Button> m_saveConfirmButton;
    Handle<Button> m_loadConfirmButton;
    Handle<RectTransform> m_LevelFileContent;
    ObjectTemplate m_tmpl_EnemyContent;
    ObjectTemplate m_tmpl_PatternContent;
    ObjectTemplate m_tmpl_LevelFileContent;
    // The status line (the last message of a load, a save or the bot's check), and the line
    // at the foot of the screen that names the floor under the pointer.
    Handle<MapToolStatusLine> m_statusLine;
    Handle<Text> m_hoverLabel;
    // The strip under the hint line, hidden with it while a preview plays.
    Handle<GameObject> m_hintStrip;
    // The label of the tool panel's slide button ("hide" / "show").
    Handle<Text> m_toolPanelToggleLabel;
    // The question asked before a save replaces an existing file, and its text.
    Handle<GameObject> m_overwritePanel;
    Handle<Text> m_overwriteQuestion;
    // The card that says how the previewed run ended.
    Handle<MapToolPreviewResult> m_previewResult;

    LevelDataMgr* m_lvlDataMgr = nullptr;

    // Found when the scene starts.
    Handle<InputField> m_towerHeightInput;
    Handle<Button> m_previewPlayButton;
    Handle<Button> m_saveButton;
    Handle<GameObject> m_mapToolLight;
    Handle<Dropdown> m_enemyCategoryDropDown;
    Handle<Camera> m_camera;

    void Awake() override;
    void Start() override;
    void Update() override;

    bool IsNowRecordingPattern() const { return m_bIsNowRecordingPattern; }
    bool IsNowPlay() const { return m_bIsNowPlay; }
    bool IsToolPanelExpanded() const { return m_bIsToolPanelExpanded; }
    // The tool panel's local y (its bottom edge) open and slid away, from the canvas's top.
    float ExpandedY() const;
    float CollapsedY() const;
    // A load's refresh of the level scene has ended (and the panel is shown again).
    bool IsLoadDone() const { return m_bIsLoadDone; }
    // Shows the translation of `key` and keeps the key, so a change of language re-translates it.
    static void ShowKeyed(Text& label, const std::string& key);

    void ExpandToolPanel();
    void CastleHeightConfirm();
    void AddEnemyData();
    void DeleteEnemy();
    void SetEnemyPattern();
    void PatternRecordStart();
    void PatternFireButton();
    void ClosePatternPanel();
    void PreviewPlay(bool bToRefreshScene = false);
    // The result card's buttons: the preview from its start, straight into play; or editing.
    void PlayPreviewAgain();
    void BackToEditor();
    void SavePanel(bool bOpen);
    void SaveConfirm();
    // The question before a save replaces another level's file: replace it, or keep it.
    void OverwriteConfirm();
    void OverwriteCancel();
    void LoadPanel(bool bOpen);
    void LoadConfirm();
    void NewLevel(bool bDeleteAllData);
    void SetupLoadedLevel(const std::optional<EnemyData>& enemy, int iTowerHeight);
    void ChangePatternFireTime(int iIdx, float fNewTime);

    // The verdict of the last saved level, while it is being made and once it is known.
    const LevelVerdictProcess& Verdict() const { return m_verdict; }

  private:
    bool m_bIsToolPanelExpanded = true;
    bool m_bIsNowPlay = false;
    bool m_bIsNowRecordingPattern = false;
    bool m_bIsLoadDone = false;
    float m_fCurRecordTime = 0.0f;
    double m_dLastShotTime = 0.0;  // scaled time of the recording's start or its last shot
    std::vector<float> m_listCurRecordPattern;

    void FindSceneObjects();
    void InitEnemyCategoryDropDown();
    std::optional<ENEMY_CATEGORY> ChosenEnemyCategory() const;
    void ResetPatternPanel();
    void ShowPatternNote();
    void RefreshLvlScene();
    Routine PlayAvailableCheck();
    Routine SaveAvailableCheck();
    Routine LoadAvailableCheck();
    Routine CheckTowerClicked();
    Routine PatternRecordRoutine();
    Routine PreviewPlayRoutine();
    Routine RefreshLvlSceneRoutine();
    Routine RepositionEnemyListContents();

    // The list's scroll: how far its top stands above its window's top.
    static void ScrollListTo(RectTransform& list, float y);
    void StopRecording();
    void ShowRecordButton(bool bRecording);
    void ClearPatternList();
    void SlideToolPanel(bool bExpanding);
    void EndPreview();
    void OnPreviewRunEnded(bool bCleared);
    void HidePreviewResult();
    void StopLevelScene();
    void ClickFloor(Castle& floor, bool bChangeKind);
    void CycleFloorKind(Castle& floor);
    void ToggleLadder(Castle& floor);
    Castle* FloorUnderPointer() const;
    void HighlightFloor(Castle* floor);
    void ScrollCamera();
    void FrameTower(int iHeight);
    void PlaceEnemyOnTower();
    bool CollectFloors(std::vector<CASTLE_CATEGORY>& kinds,
                       std::vector<LADDER_CATEGORY>& ladders) const;
    GameObject* AddPatternEntry(int i, float value);
    void ResizePatternList();
    void ColourEnemyLabel(const glm::vec4& colour);
    Text* EnemyEntryLabel() const;
    void AddEnemyEntry(ENEMY_CATEGORY kind);
    void StartVerdict(const std::string& levelName);
    // The bot's verdict was about the level as it was saved: an edit takes it away, with the
    // check still running; a good Build (`bBuilt`) takes a refusal away too.
    void OnLevelEdited(bool bBuilt);
    void SaveLevelAs(const std::string& name, bool bReplace);
    // Whether saving under `name` would replace a file other than the edited level's own.
    bool WouldReplaceAnotherFile(const std::string& name) const;
    void WatchNameLimit(const Handle<InputField>& input);
    void ShowVerdict();
    // Shows the key's text with `values` filled in, made again on a change of language.
    void ShowStatus(MapToolStatusLine::Kind kind, const std::string& key,
                    std::vector<std::string> values);
    int HeightInputValue(bool bLog) const;
    // Why the level cannot be previewed or saved yet, as the key of the note that says so;
    // nullptr when it can.
    const char* PlayOrSaveBlocker() const;
    void ShowBlocker(const std::string& key);
    LevelMgr* Level() const;
    void LightLevelScene();
    Transform* CastleContainer() const;

    LevelVerdictProcess m_verdict;
    Handle<LevelMgr> m_litLevel;
    Handle<MeshRenderer> m_hoveredBody;
    glm::vec4 m_hoveredTint{1.0f};
    bool m_bVerdictShown = true;
    bool m_bStartRunWhenLoaded = false;
    // The status line shows the save's check or its verdict.
    bool m_bVerdictOnLine = false;
    int m_iBodyHitsAtStart = 0;
    std::string m_shownBlocker;
    std::string m_verdictLevel;
    // The file the edited level came from or went to last (loaded or saved), by level name.
    std::string m_ownFileName;
};

}  // namespace sc
