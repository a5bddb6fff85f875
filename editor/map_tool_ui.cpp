/*
 * Runs the level editor: it builds the tower, places the single enemy, records its fire pattern
 * and tells the designer what is still lacking. Start finds the scene objects and starts two
 * routines, one that keeps the play and save buttons up to date and one that turns clicks on the
 * tower into floor changes. LevelDataMgr holds the enemy and its pattern, while the floors exist
 * as objects in the level scene. The edits here end in OnLevelEdited, which withdraws a fairness
 * verdict that no longer fits the level.
 */
#include "editor/map_tool_ui.h"

#include <algorithm>

#include "common/child_slots.h"
#include "common/editor_preview.h"
#include "common/game_layers.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "editor/map_tool_fire_pattern.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/enemy_factory.h"
#include "services/utilities.h"
#include "stage/castle.h"
#include "stage/castle_factory.h"
#include "stage/level_mgr.h"

namespace sc {

namespace {

using StatusKind = MapToolStatusLine::Kind;
constexpr glm::vec4 kRecordingColor{0.30f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kIdleColor{1.0f, 1.0f, 1.0f, 1.0f};
// The enemy's label turns this colour when a recording ends with no shots in it.
constexpr glm::vec4 kNoPatternColor{0.85f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kPatternColor{0.0f, 0.0f, 0.0f, 1.0f};
// Multiplied into the floor's own tint, so white becomes this colour and a dark floor stays dark.
constexpr glm::vec4 kHoverTint{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec2 kEnemyEntryAt{256.0f, -50.0f};
constexpr float kEnemyEntryStep = 75.0f;
constexpr glm::vec2 kEnemyListSize{513.0f, 100.0f};
constexpr float kPatternListWidth = 364.0f;
constexpr float kPatternEntryX = 182.0f;
constexpr float kPatternEntryStep = 55.0f;
constexpr float kPatternEntryTop = 35.0f;
// Height of a list with one entry; a further entry adds kPatternEntryStep.
constexpr float kPatternListBase = 75.0f;
constexpr float kRayLength = 100.0f;
// The editor camera: how much of the view the tool panel leaves for the tower, and its range.
constexpr float kViewLeftBelowPanel = 0.5f;
// Room above the top floor for the enemy standing on it.
constexpr float kEnemyRoom = 2.5f;
constexpr float kGroundMargin = 1.5f;
constexpr float kMinViewHalfHeight = 7.0f;
constexpr float kMaxViewHalfHeight = 24.0f;
constexpr float kScrollSpeed = 12.0f;
// The strip of the view that the hint line covers at its foot.
constexpr float kHintStripShare = 0.12f;

// Destroyed children can still sit in the child list for a while, so they are left out of the
// count.
int LiveChildCount(const Transform& t) {
    int n = 0;
    for (const Transform* child : t.Children())
        if (!child->GetGameObject().IsDestroyed()) ++n;
    return n;
}

void DestroyChildren(Transform* t) {
    if (!t) return;
    for (Transform* child : t->Children()) Destroy(&child->GetGameObject());
}

void SetActive(const Handle<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

template <typename T>
T* FindComponent(const char* name) {
    GameObject* object = GameObject::Find(name);
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (!found) Log::Error("MapTool: the scene has no \"{}\"", name);
    return found;
}

bool Shift() {
    return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
}

bool Alt() {
    return Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
}

// Walls, spear traps and roller traps follow one another in a ring: CASTLE, SPEAR, ROLLER, then
// CASTLE again.
CASTLE_CATEGORY NextFloorKind(CASTLE_CATEGORY kind) {
    switch (kind) {
        case CASTLE_CATEGORY::CASTLE:
            return CASTLE_CATEGORY::SPEAR;
        case CASTLE_CATEGORY::SPEAR:
            return CASTLE_CATEGORY::ROLLER;
        default:
            return CASTLE_CATEGORY::CASTLE;
    }
}

// The words the designer reads for a floor's kind and its ladder.
const char* FloorKindKey(const Castle& floor) {
    switch (floor.m_castleCategory) {
        case CASTLE_CATEGORY::SPEAR:
            return "MapToolSpearTrap";
        case CASTLE_CATEGORY::ROLLER:
            return "MapToolRollerTrap";
        default:
            return "MapToolWall";
    }
}

const char* LadderKey(const Castle& floor) {
    return floor.LadderCategory() == LADDER_CATEGORY::MOVE ? "MapToolMovingLadder"
                                                           : "MapToolNormalLadder";
}

// The designer's floor number: 1 for the lowest floor of the level (index 2 of the tower).
int FloorNumber(const Castle& floor) {
    return floor.Index() - 1;
}

}  // namespace

void MapToolUI::ScrollListTo(RectTransform& list, float y) {
    list.SetAnchoredPosition({list.AnchoredPosition().x, y});
}

void MapToolUI::ShowKeyed(Text& label, const std::string& key) {
    label.localizationKey = key;
    label.text = Localization::Translate(key);
}

void MapToolUI::Awake() {
    RegisterMessage("SetupLoadedLevel", [this](const MessageArg& arg) {
        const auto loaded = arg.Get<LevelDataMgr::LoadedLevel>();
        SetupLoadedLevel(loaded.enemy, loaded.iTowerHeight);
    });
    // The note is filled with a number, so it is made again here when the language changes.
    RegisterMessage("Retranslated", [this](const MessageArg&) { ShowPatternNote(); });
    RegisterMessage(EditorPreview::kRunEndedMessage,
                    [this](const MessageArg& arg) { OnPreviewRunEnded(arg.Get<bool>()); });
}

void MapToolUI::Start() {
    // Opened by itself, the editor is the sole scene and has to bring in the level scene that
    // holds the tower. With another scene already loaded, nothing is added here.
    if (Scenes().SceneCount() == 1) Scenes().LoadScene(SceneNames::kLevel, LoadSceneMode::Additive);
    // The steps below use the dropdown and the camera, so the lookup comes first.
    FindSceneObjects();
    m_bIsToolPanelExpanded = true;
    InitEnemyCategoryDropDown();
    m_lvlDataMgr = LevelDataMgr::getInstance();
    if (m_lvlDataMgr) {
        // A store that served a stage before the editor opened would otherwise keep that
        // stage's sections in front of the edited level.
        m_lvlDataMgr->DeleteLevelData();
        m_lvlDataMgr->InitOneLevelData();
    }
    FrameTower(0);
    WatchNameLimit(m_saveLevelNameInput);
    WatchNameLimit(m_loadLevelNameInput);
    StartRoutine("PlayAvailableCheck", PlayAvailableCheck());
    StartRoutine("CheckTowerClicked", CheckTowerClicked());
}

void MapToolUI::FindSceneObjects() {
    m_enemyCategoryDropDown = FindComponent<Dropdown>("EnemyCategoryDropdown");
    m_towerHeightInput = FindComponent<InputField>("TowerHeightInput");
    m_previewPlayButton = FindComponent<Button>("PreviewPlay");
    m_saveButton = FindComponent<Button>("Save");
    m_mapToolLight = GameObject::Find("Directional Light");
    if (!m_mapToolLight) Log::Error("MapTool: the scene has no \"Directional Light\"");
    m_camera = FindComponent<Camera>("Camera");
}

void MapToolUI::InitEnemyCategoryDropDown() {
    Dropdown* dropdown = m_enemyCategoryDropDown.Get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    std::vector<std::string> names;
    // Sorting or leaving out an option here would break the cast in ChosenEnemyCategory.
    for (int k = 0; k < static_cast<int>(ENEMY_CATEGORY::END); ++k)
        names.emplace_back(ToString(static_cast<ENEMY_CATEGORY>(k)));
    dropdown->AddOptions(names);
    dropdown->SetValueWithoutNotify(0);
    dropdown->RefreshShownValue();
}

// The dropdown lists the enemy kinds in their order (InitEnemyCategoryDropDown): its value is
// the kind, whatever its label shows.
std::optional<ENEMY_CATEGORY> MapToolUI::ChosenEnemyCategory() const {
    const Dropdown* dropdown = m_enemyCategoryDropDown.Get();
    const int value = dropdown ? dropdown->Value() : -1;
    if (value < 0 || value >= static_cast<int>(ENEMY_CATEGORY::END)) {
        Log::Error("MapTool: the enemy kind dropdown holds no kind (value {})", value);
        return std::nullopt;
    }
    return static_cast<ENEMY_CATEGORY>(value);
}

void MapToolUI::Update() {
    // The check can end while a preview plays, so its answer is taken in before the early return.
    if (m_verdict.Poll()) ShowVerdict();
    if (m_bIsNowPlay) return;
    // Space taps the rhythm as the fire button does, unless a text input is being typed in.
    if (m_bIsNowRecordingPattern && Input::GetKeyDown(Key::Space) && !InputField::Focused())
        PatternFireButton();
    ScrollCamera();
}

LevelMgr* MapToolUI::Level() const {
    return LevelMgr::InLevelScene();
}

Transform* MapToolUI::CastleContainer() const {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    return ChildAt(root, LevelChildren::kCastle);
}

int MapToolUI::HeightInputValue(bool bLog) const {
    const InputField* input = m_towerHeightInput.Get();
    const std::string text = input ? input->GetText() : std::string();
    // Text that is empty, not a number or out of int range gives 0. "12" gives 12, but in "12a"
    // std::stoi uses 2 of 3 characters, so the text is refused rather than read as 12.
    if (text.empty()) return 0;
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    if (bLog) Log::Warn("MapTool: tower height \"{}\" is not a whole number", text);
    return 0;
}

// Names the first thing that keeps the level from being played or saved, as a localization key, or
// null when nothing does. A tower counts when the height input holds text and the castle container
// has a live floor. A missing tower and a missing enemy share one message, and a running recording
// is reported last; its pattern reaches the level data when it stops.
const char* MapToolUI::PlayOrSaveBlocker() const {
    const InputField* height = m_towerHeightInput.Get();
    const Transform* castle = CastleContainer();
    const bool bTower =
        height && !height->GetText().empty() && castle && LiveChildCount(*castle) > 0;
    const bool bEnemy = m_lvlDataMgr && m_lvlDataMgr->GetEnemyData();
    if (!bTower) return bEnemy ? "MapToolNeedTower" : "MapToolNeedTowerAndEnemy";
    if (!bEnemy) return "MapToolNeedEnemy";
    if (m_bIsNowRecordingPattern) return "MapToolNeedStop";
    return nullptr;
}

Routine MapToolUI::PlayAvailableCheck() {
    while (true) {
        // The level scene may not be there yet, so the buttons and the note are left as they are
        // until its root is found.
        if (TolvekUtils::GetLevelSceneRoot()) {
            LightLevelScene();
            const char* blocker = PlayOrSaveBlocker();
            if (Button* preview = m_previewPlayButton.Get()) preview->interactable = !blocker;
            if (Button* save = m_saveButton.Get()) save->interactable = !blocker;
            if (!m_bIsNowPlay) ShowBlocker(blocker ? blocker : "");
        }
        co_await NextFrame();
    }
}

void MapToolUI::ShowBlocker(const std::string& key) {
    // PlayAvailableCheck calls this frame after frame. Without this test SetNote would put the
    // note back on top each time and cover a message as soon as it was shown.
    if (key == m_shownBlocker) return;
    m_shownBlocker = key;
    MapToolStatusLine* status = m_statusLine.Get();
    if (!status) return;
    if (key.empty())
        status->SetNote(nullptr);
    else
        status->SetNote([key] { return Localization::Translate(key); });
}

void MapToolUI::LightLevelScene() {
    LevelMgr* level = Level();
    // One pass per level object: a level scene loaded anew has a new LevelMgr and is lit again.
    if (!level || level == m_litLevel.Get()) return;
    m_litLevel = level;
    // Without the master scene the level scene is given no stage, so no sky either: the
    // editor shows the day.
    if (!TolvekUtils::IsSceneLoaded(SceneNames::kMaster))
        level->SetSkyAndGround(STAGE_CATEGORY::NORMAL);
}

void MapToolUI::CastleHeightConfirm() {
    const int height = HeightInputValue(true);
    if (height < kMinTowerHeight || height > kMaxTowerHeight) {
        Log::Warn("MapTool: a tower has {} to {} floors, not {}", kMinTowerHeight, kMaxTowerHeight,
                  height);
        ShowStatus(MapToolStatusLine::Kind::Error, "MapToolHeightRange",
                   {std::to_string(kMaxTowerHeight)});
        return;
    }
    LevelMgr* level = Level();
    if (!level || !m_lvlDataMgr) {
        Log::Error("MapTool: the level scene is not loaded; no tower is built");
        return;
    }
    // The level manager builds the edited level's enemy on the new top.
    level->SetLevelData(m_lvlDataMgr->CurrentLevels());
    level->SetCastleHeight(height);
    FrameTower(height);
    // The argument marks a newly built tower, which also clears an earlier refusal such as the
    // height range error.
    OnLevelEdited(true);
}

Castle* MapToolUI::FloorUnderPointer() const {
    Camera* camera = m_camera.Get();
    // A pointer over a panel picks no floor, so a click on a button does not change the tower
    // behind it.
    if (!camera || !camera->Enabled() || Input::IsPointerOverUi()) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), hit, kRayLength,
                          1 << GameLayers::kCastle, QueryTriggerInteraction::Collide))
        return nullptr;
    // The collider that was hit may sit on a child of the floor, so the Castle is looked up
    // through the parents.
    Castle* floor = hit.gameObject ? hit.gameObject->GetComponentInParent<Castle>() : nullptr;
    return floor && !floor->GetGameObject().IsDestroyed() ? floor : nullptr;
}

Routine MapToolUI::CheckTowerClicked() {
    while (true) {
        if (!m_bIsNowPlay) {
            Castle* floor = FloorUnderPointer();
            HighlightFloor(floor);
            // Shift and Alt with the main button stand in for the buttons a touchpad lacks.
            const bool primary = Input::GetMouseButtonDown(0);
            const bool kind = Input::GetMouseButtonDown(1) || (primary && Shift());
            // Shift wins when both keys are held, so a click with Shift and Alt changes the kind,
            // not the ladder.
            const bool ladder = Input::GetMouseButtonDown(2) || (primary && Alt() && !Shift());
            // The top floor, FOOTHOLD, carries the enemy and keeps its kind and ladder.
            if (floor && (kind || ladder) && floor->m_castleCategory != CASTLE_CATEGORY::FOOTHOLD)
                ClickFloor(*floor, kind);
        }
        co_await NextFrame();
    }
}

void MapToolUI::ClickFloor(Castle& floor, bool bChangeKind) {
    if (bChangeKind)
        CycleFloorKind(floor);
    else
        ToggleLadder(floor);
}

// Replaces the floor by a newly built one of the next kind, with the same index, facing and ladder
// kind. The old floor stays until the new one exists, so a failed build leaves the tower whole.
void MapToolUI::CycleFloorKind(Castle& floor) {
    CastleFactory* factory = CastleFactory::getInstance();
    if (!factory) return;
    const CASTLE_CATEGORY next = NextFloorKind(floor.m_castleCategory);
    Log::Info("MapTool: floor {} is now {}", FloorNumber(floor), ToString(next));
    const int index = floor.Index();
    GameObject* built = nullptr;
    switch (next) {
        case CASTLE_CATEGORY::SPEAR:
            built = factory->CreateSpearTrap(index, floor.FaceLeft(), floor.LadderCategory());
            break;
        case CASTLE_CATEGORY::ROLLER:
            built = factory->CreateRollerTrap(index, floor.FaceLeft(), floor.LadderCategory());
            break;
        default:
            built = factory->CreateCastleWall(index, floor.FaceLeft(), floor.LadderCategory());
            break;
    }
    if (!built) return;
    // Index 2 is the lowest floor and belongs at child 0, so index 5 goes to child 3.
    built->GetTransform().SetSiblingIndex(index - 2);
    // Lets go of the hovered body while its renderer still exists; the next frame's highlight then
    // starts from whatever floor is under the pointer.
    HighlightFloor(nullptr);
    Destroy(&floor.GetGameObject());
    OnLevelEdited(false);
}

void MapToolUI::ToggleLadder(Castle& floor) {
    CastleFactory* factory = CastleFactory::getInstance();
    if (!factory) return;
    const LADDER_CATEGORY next = floor.LadderCategory() == LADDER_CATEGORY::NORMAL
                                     ? LADDER_CATEGORY::MOVE
                                     : LADDER_CATEGORY::NORMAL;
    GameObject* ladder = factory->CreateLadder(next, &floor.GetGameObject());
    if (!ladder) return;
    // A failed build has returned above with the old ladder still in place. The old one is fetched
    // before SetLadder puts the new one on the floor.
    if (GameObject* old = floor.LadderObject()) Destroy(old);
    floor.SetLadder(ladder, next);
    OnLevelEdited(false);
    Log::Info("MapTool: the ladder of floor {} is now {}", FloorNumber(floor), ToString(next));
}

void MapToolUI::HighlightFloor(Castle* floor) {
    Transform* body = floor ? floor->GetTransform().GetChild(FloorChildren::kBody) : nullptr;
    MeshRenderer* renderer = body ? body->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
    // The tint changes just when the hovered body does. Multiplying it in on each frame would
    // darken the floor step by step, as its blue falls to 0.35 of itself each time.
    if (renderer != m_hoveredBody.Get()) {
        if (MeshRenderer* old = m_hoveredBody.Get()) old->tint = m_hoveredTint;
        m_hoveredBody = renderer;
        if (renderer) {
            m_hoveredTint = renderer->tint;
            renderer->tint = m_hoveredTint * kHoverTint;
        }
    }
    Text* label = m_hoverLabel.Get();
    if (!label) return;
    if (!floor) {
        ShowKeyed(*label, "MapToolHint");
        return;
    }
    const std::string what =
        floor->m_castleCategory == CASTLE_CATEGORY::FOOTHOLD
            ? Localization::Translate("MapToolTopFloor")
            : fmt::format("{} · {}", Localization::Translate(FloorKindKey(*floor)),
                          Localization::Translate(LadderKey(*floor)));
    label->localizationKey.clear();
    label->text = fmt::format("{} {}: {}", Localization::Translate("MapToolFloor"),
                              FloorNumber(*floor), what);
}

void MapToolUI::ScrollCamera() {
    Camera* camera = m_camera.Get();
    // W and S are letters too, so typing in an input must not move the view.
    if (!camera || InputField::Focused()) return;
    const float up = (Input::GetKey(Key::Up) || Input::GetKey(Key::W)) ? 1.0f : 0.0f;
    const float down = (Input::GetKey(Key::Down) || Input::GetKey(Key::S)) ? 1.0f : 0.0f;
    if (up == down) return;
    Transform& t = camera->GetTransform();
    glm::vec3 p = t.Position();
    // The lowest position is where FrameTower puts the camera, so scrolling goes up from there and
    // back.
    const float lowest = camera->orthographicSize * (1.0f - kHintStripShare) - kGroundMargin;
    const float highest = lowest + CastleFactory::kFloorHeight * (kMaxTowerHeight + 2);
    // Unscaled time keeps the speed at 12 units a second whatever the time scale is: 0.5 s moves
    // the view by 6.
    p.y = std::clamp(p.y + (up - down) * kScrollSpeed * Time::UnscaledDelta(), lowest, highest);
    t.SetPosition(p);
}

void MapToolUI::FrameTower(int iHeight) {
    Camera* camera = m_camera.Get();
    if (!camera) return;
    // The whole tower, top included, stands in the part of the view below the tool panel.
    const float top = CastleFactory::kFloorHeight * static_cast<float>(iHeight + 2) + kEnemyRoom;
    // With half of the view left below the panel, the division is by 1: a tower whose top is at 12
    // gives a half height of 13.5, so the view is 27 units high.
    camera->orthographicSize = std::clamp((top + kGroundMargin) / (2.0f * kViewLeftBelowPanel),
                                          kMinViewHalfHeight, kMaxViewHalfHeight);
    glm::vec3 p = camera->GetTransform().Position();
    // For a half height of 10 the centre is at 10 * 0.88 - 1.5 = 7.3 and the foot of the view at
    // -2.7: 1.2 for the hint strip and 1.5 for the margin below height 0.
    p.y = camera->orthographicSize * (1.0f - kHintStripShare) - kGroundMargin;
    camera->GetTransform().SetPosition(p);
}

// Makes the scene match the level data: it clears the enemies, then puts the stored one, if there
// is one, on the first live FOOTHOLD floor. With no such floor nothing is placed, and the data
// keeps the enemy for a tower built later.
void MapToolUI::PlaceEnemyOnTower() {
    Transform* root = TolvekUtils::GetLevelSceneRoot();
    Transform* castle = CastleContainer();
    Transform* enemies = ChildAt(root, LevelChildren::kEnemies);
    if (!enemies || !castle || !m_lvlDataMgr) return;
    DestroyChildren(enemies);
    LevelMgr* level = Level();
    // Cleared here so that the level manager does not go on pointing at an enemy destroyed above.
    if (level) level->SetPlacedEnemy(nullptr);
    const auto& enemy = m_lvlDataMgr->GetEnemyData();
    if (!enemy) return;
    for (Transform* child : castle->Children()) {
        Castle* floor = child->GetGameObject().GetComponent<Castle>();
        if (!floor || child->GetGameObject().IsDestroyed() ||
            floor->m_castleCategory != CASTLE_CATEGORY::FOOTHOLD)
            continue;
        EnemyFactory* enemies = EnemyFactory::getInstance();
        GameObject* placed =
            enemies ? enemies->CreateEnemy(*enemy, &child->GetGameObject(), 0, floor->FaceLeft())
                    : nullptr;
        if (level && placed) level->SetPlacedEnemy(placed);
        return;
    }
}

// After a delete and a new add in the same frame, the destroyed entry may still come first, so it
// is passed over.
Text* MapToolUI::EnemyEntryLabel() const {
    RectTransform* list = m_enemyListContent.Get();
    if (!list) return nullptr;
    for (Transform* entry : list->GetTransform().Children()) {
        Transform* label = entry->GetChild(EnemyEntryChildren::kLabel);
        if (entry->GetGameObject().IsDestroyed() || !label) continue;
        return label->GetGameObject().GetComponent<Text>();
    }
    return nullptr;
}

void MapToolUI::ColourEnemyLabel(const glm::vec4& colour) {
    if (Text* label = EnemyEntryLabel()) label->color = colour;
}

void MapToolUI::AddEnemyEntry(ENEMY_CATEGORY kind) {
    RectTransform* list = m_enemyListContent.Get();
    if (!list) return;
    GameObject* entry = Instantiate(m_tmpl_EnemyContent, &list->GetTransform());
    if (!entry) return;
    entry->GetTransform().SetLocalPosition({kEnemyEntryAt.x, kEnemyEntryAt.y, 0.0f});
    list->SetSizeDelta(kEnemyListSize);
    if (Transform* child = entry->GetTransform().GetChild(EnemyEntryChildren::kLabel))
        if (Text* label = child->GetGameObject().GetComponent<Text>()) {
            label->text = std::string(ToString(kind));
            label->color = kPatternColor;
        }
}

void MapToolUI::AddEnemyData() {
    if (!m_lvlDataMgr) return;
    if (m_lvlDataMgr->GetEnemyData()) {
        Log::Info("MapTool: the level already has its enemy; a level has one");
        return;
    }
    const auto kind = ChosenEnemyCategory();
    if (!kind) return;
    m_lvlDataMgr->AddEnemyData(EnemyData{*kind, {}});
    AddEnemyEntry(*kind);
    PlaceEnemyOnTower();
    OnLevelEdited(false);
}

void MapToolUI::DeleteEnemy() {
    if (!m_lvlDataMgr) return;
    m_lvlDataMgr->RemoveEnemyData();
    if (RectTransform* list = m_enemyListContent.Get())
        for (Transform* entry : list->GetTransform().Children())
            if (!entry->GetGameObject().IsDestroyed()) {
                Destroy(&entry->GetGameObject());
                break;
            }
    StartRoutine("RepositionEnemyListContents", RepositionEnemyListContents());
    ClosePatternPanel();
    PlaceEnemyOnTower();
    OnLevelEdited(false);
}

Routine MapToolUI::RepositionEnemyListContents() {
    // The loop below does not test for destroyed entries, so it waits a frame after DeleteEnemy
    // marks one; counted too early, that entry would take the top place at -50 and push the next
    // to -125.
    co_await NextFrame();
    RectTransform* list = m_enemyListContent.Get();
    if (!list) co_return;
    int i = 0;
    for (Transform* entry : list->GetTransform().Children())
        entry->SetLocalPosition(
            {kEnemyEntryAt.x, -kEnemyEntryStep * static_cast<float>(i++) + kEnemyEntryAt.y, 0.0f});
}

void MapToolUI::ResetPatternPanel() {
    SetActive(m_FireButton, false);
    SetActive(m_enemyPatternPanel, true);
    ClearPatternList();
    ShowPatternNote();
}

void MapToolUI::ShowPatternNote() {
    if (Text* note = m_patternNote.Get())
        note->text = Localization::Fill("MapToolPatternNote",
                                        {fmt::format("{:g}", EnemyData::kAttackSeconds)});
}

void MapToolUI::SetEnemyPattern() {
    // The list is emptied before the stored values are added, or opening the panel twice would
    // show them twice.
    ResetPatternPanel();
    if (Text* title = m_patternEnemyName.Get())
        if (const Text* label = EnemyEntryLabel()) title->text = label->text;
    if (!m_lvlDataMgr) return;
    const std::vector<float> pattern = m_lvlDataMgr->GetEnemyFirePattern();
    for (std::size_t i = 0; i < pattern.size(); ++i)
        AddPatternEntry(static_cast<int>(i), pattern[i]);
    ResizePatternList();
}

GameObject* MapToolUI::AddPatternEntry(int i, float value) {
    RectTransform* list = m_FirePatternContent.Get();
    if (!list) return nullptr;
    GameObject* entry = Instantiate(m_tmpl_PatternContent, &list->GetTransform());
    if (!entry) return nullptr;
    // Entries stand 55 apart: the first at -35, the third at -145.
    entry->GetTransform().SetLocalPosition(
        {kPatternEntryX, -kPatternEntryStep * static_cast<float>(i) - kPatternEntryTop, 0.0f});
    if (auto* fire = entry->GetComponent<MapToolFirePattern>()) fire->SetValue(value);
    if (Transform* child = entry->GetTransform().GetChild(PatternEntryChildren::kNumber))
        if (Text* number = child->GetGameObject().GetComponent<Text>())
            number->text = std::to_string(i + 1);
    return entry;
}

void MapToolUI::ResizePatternList() {
    RectTransform* list = m_FirePatternContent.Get();
    if (!list) return;
    const int n = LiveChildCount(list->GetTransform());
    // Three entries give 2 * 55 + 75 = 185.
    const float height = static_cast<float>(n - 1) * kPatternEntryStep + kPatternListBase;
    list->SetSizeDelta({kPatternListWidth, height});
    // The newest values stay in sight when the list outgrows its window.
    const RectTransform* window = list->ParentRect();
    // Five entries are 295 high, so a window of 200 scrolls by 95; a list that fits gives a
    // negative overflow, which is held at 0.
    const float overflow = window ? height - window->Size().y : 0.0f;
    ScrollListTo(*list, std::max(overflow, 0.0f));
}

void MapToolUI::ShowRecordButton(bool bRecording) {
    Image* record = m_recordButtonImage.Get();
    if (!record) return;
    record->color = bRecording ? kRecordingColor : kIdleColor;
    Text* label = record->GetGameObject().GetComponentInChildren<Text>(true);
    if (label) ShowKeyed(*label, bRecording ? "MapToolStop" : "MapToolRecord");
}

void MapToolUI::ClearPatternList() {
    RectTransform* list = m_FirePatternContent.Get();
    if (!list) return;
    DestroyChildren(&list->GetTransform());
    list->SetSizeDelta({kPatternListWidth, kPatternListBase});
    ScrollListTo(*list, 0.0f);
}

// The record button works as a switch: a press during a recording ends it. A new recording empties
// both the shown list and the recorded values, so the two keep matching by position.
void MapToolUI::PatternRecordStart() {
    if (m_bIsNowRecordingPattern) {
        StopRecording();
        return;
    }
    m_bIsNowRecordingPattern = true;
    ClearPatternList();
    m_listCurRecordPattern.clear();
    SetActive(m_FireButton, true);
    ShowRecordButton(true);
    StartRoutine("PatternRecordRoutine", PatternRecordRoutine());
}

// Hands the taps to the level data; until then they live in m_listCurRecordPattern alone. An empty
// recording is handed over as well, and it turns the enemy's label red.
void MapToolUI::StopRecording() {
    m_bIsNowRecordingPattern = false;
    StopRoutine("PatternRecordRoutine");
    SetActive(m_FireButton, false);
    ShowRecordButton(false);
    if (m_lvlDataMgr) m_lvlDataMgr->SetEnemyFirePattern(m_listCurRecordPattern);
    ColourEnemyLabel(m_listCurRecordPattern.empty() ? kNoPatternColor : kPatternColor);
    OnLevelEdited(false);
}

// The time since the last shot is read from the frame's clock rather than summed frame by
// frame, so a tap counts the frame it lands in whether the press is seen before or after
// this routine runs in that frame.
Routine MapToolUI::PatternRecordRoutine() {
    // The first wind-up is measured from here, the start of the recording, since no shot has come
    // before it.
    m_dLastShotTime = Time::Seconds();
    m_fCurRecordTime = 0.0f;
    while (m_bIsNowRecordingPattern) {
        co_await NextFrame();
        m_fCurRecordTime = static_cast<float>(Time::Seconds() - m_dLastShotTime);
    }
}

void MapToolUI::PatternFireButton() {
    if (!m_bIsNowRecordingPattern) return;
    // If the attack took 0.5 s, a tap 1.3 s after the last shot would be stored as a wind-up of
    // 0.8.
    m_fCurRecordTime = static_cast<float>(Time::Seconds() - m_dLastShotTime);
    // The enemy plays each value as a wind-up followed by its attack, so the wind-up that puts
    // this shot as far after the last one as the taps were is the gap less the attack.
    float v = Ostrel::Utilities::RoundToFloat(m_fCurRecordTime - EnemyData::kAttackSeconds, 2);
    // Taps closer than the attack (or two in one frame) cannot be played so close: the shortest
    // wind-up a level file can hold stands in, and the designer is told.
    if (v < LevelFile::kMinWindUpSeconds) {
        v = LevelFile::kMinWindUpSeconds;
        ShowStatus(MapToolStatusLine::Kind::Pending, "MapToolTapTooSoon",
                   {fmt::format("{:.2f}", EnemyData::kAttackSeconds + v)});
    }
    m_listCurRecordPattern.push_back(v);
    AddPatternEntry(static_cast<int>(m_listCurRecordPattern.size()) - 1, v);
    ResizePatternList();
    m_fCurRecordTime = 0.0f;
    // The next gap counts from this tap itself, not from the moment the stored wind-up would fire
    // it.
    m_dLastShotTime = Time::Seconds();
}

void MapToolUI::ClosePatternPanel() {
    SetActive(m_enemyPatternPanel, false);
    // Closing the panel ends a running recording and does not discard its taps, as StopRecording
    // hands them on.
    if (m_bIsNowRecordingPattern) StopRecording();
    SetActive(m_FireButton, false);
}

void MapToolUI::ChangePatternFireTime(int iIdx, float fNewTime) {
    if (m_lvlDataMgr) m_lvlDataMgr->ChangePatternFireTime(iIdx, fNewTime);
    OnLevelEdited(false);
}

// Drops a verdict that the edit has made out of date, together with the check behind it. Without a
// verdict, an error message goes when a tower is built but stays through other edits: a refused
// height is still shown after a floor changes kind.
void MapToolUI::OnLevelEdited(bool bBuilt) {
    MapToolStatusLine* status = m_statusLine.Get();
    if (!status) return;
    const bool bRefusal = status->HasMessage() && status->GetKind() == StatusKind::Error;
    if (m_bVerdictOnLine) {
        // A check still running would otherwise end later and bring back a verdict on the old
        // level through Update.
        m_verdict.Cancel();
        status->Clear();
    } else if (bBuilt && bRefusal) {
        status->Clear();
    }
    m_bVerdictOnLine = false;
}

}  // namespace sc
