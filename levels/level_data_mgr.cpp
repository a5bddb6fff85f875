/*
 * Supplies the levels of the stage being played and the one level being edited. Catalogue levels
 * are read one difficulty at a time, on first request, and kept; a stage number then picks a kind
 * and sections from them, by table up to stage 12 and by a random draw within a difficulty band
 * after that. The sections go into one current list, bottom first, whose first entry is also what
 * the editor operations work on. Awake has to run before any editor file is used, since it sets
 * the data folder their paths start from.
 */
#include "levels/level_data_mgr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "common/game_mgr.h"
#include "common/scene_names.h"
#include "common/tolvek_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_reader.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_catalogue_preload.h"
#include "levels/level_file.h"

namespace sc {

namespace {

// The progress store hands each new stage number to the catalogue.
[[maybe_unused]] const bool kFollowsStage =
    (GameMgr::FollowStageWith([]() -> StageFollower* { return LevelDataMgr::getInstance(); }),
     true);

constexpr const char* kMapToolCanvas = "MapToolCanvas";
constexpr const char* kStagesFolder = "Tolvek/Stages";

// Stage s is entry s - 1 of the table and plays the files firstLevel to firstLevel + levelCount -
// 1: stage 12, {EPIC, 18, 3}, plays levels 18, 19 and 20.
struct TutorialStage {
    STAGE_CATEGORY kind;
    int firstLevel;  // file number of the bottom section
    int levelCount;
};

// Stages 1-12: consecutive tutorial levels, bottom to top.
constexpr std::array<TutorialStage, LevelDataMgr::kLastTutorialStage> kTutorialStages{{
    {STAGE_CATEGORY::NORMAL, 1, 1},
    {STAGE_CATEGORY::NORMAL, 2, 1},
    {STAGE_CATEGORY::RARE, 3, 2},
    {STAGE_CATEGORY::NORMAL, 5, 1},
    {STAGE_CATEGORY::NORMAL, 6, 1},
    {STAGE_CATEGORY::NORMAL, 7, 2},
    {STAGE_CATEGORY::RARE, 9, 3},
    {STAGE_CATEGORY::NORMAL, 12, 1},
    {STAGE_CATEGORY::NORMAL, 13, 2},
    {STAGE_CATEGORY::NORMAL, 15, 1},
    {STAGE_CATEGORY::NORMAL, 16, 2},
    {STAGE_CATEGORY::EPIC, 18, 3},
}};

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Reads the last four characters as a decimal number: "Stage_normal_0007" gives 7, while
// "Stage_test_01" ends in "t_01" and gives nothing, as does a name ending in ".txt".
std::optional<int> FileNumberOf(std::string_view name) {
    if (name.size() < 4) return std::nullopt;
    int number = 0;
    for (char c : name.substr(name.size() - 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

// Levels, rejections and read flags are reset together, so the next request for a difficulty reads
// it again. The current stage's sections are left as they are.
void LevelDataMgr::Awake() {
    m_listLevelName.clear();
    m_saveSetting = DataPaths::DataDir();
    // Made now, as the scene expects it; each bundle is read when it is first asked for.
    AssetBundleManager::getInstance();
    m_levelData = {};
    m_rejectionsBy = {};
    m_read = {};
    m_rejections.clear();
    Scenes().DontDestroyOnLoad(GetGameObject());
}

// Fills one slot on the first request and returns the kept list afterwards. `difficulty` must be
// kTuto, kNormal or kHard, since it indexes the arrays directly.
const LevelDataList& LevelDataMgr::Levels(std::size_t difficulty) const {
    if (m_read[difficulty]) return m_levelData[difficulty];
    // Set whatever the reading brings, so a difficulty that yields no levels stays empty instead
    // of being read again on each request.
    m_read[difficulty] = true;
    // What the splash has read ahead is taken; the rest is read now.
    LevelCataloguePreload::Difficulty read =
        LevelCataloguePreload::Shared().TakeDifficulty(difficulty);
    if (AssetBundleManager* bundles = AssetBundleManager::getInstance())
        bundles->SetStageBundle(LevelCataloguePreload::kDifficulties[difficulty],
                                std::move(read.bundle));
    m_levelData[difficulty] = std::move(read.levels);
    m_rejectionsBy[difficulty] = std::move(read.rejections);
    return m_levelData[difficulty];
}

// Asks for all three difficulties, then joins their lists anew. The next call clears and refills
// the member behind the returned reference, so copy what must last longer.
const std::vector<LevelDataMgr::Rejection>& LevelDataMgr::Rejections() const {
    m_rejections.clear();
    for (std::size_t k = 0; k < kDifficultyCount; ++k) {
        Levels(k);
        m_rejections.insert(m_rejections.end(), m_rejectionsBy[k].begin(), m_rejectionsBy[k].end());
    }
    return m_rejections;
}

void LevelDataMgr::ReadAheadFor(int iStage) {
    LevelCataloguePreload::Shared().ReadAhead(iStage <= kLastTutorialStage ? kTuto : kNormal);
}

void LevelDataMgr::SetStageLevel(int iStage) {
    // Has to come before the clear: in the editor scene the current list holds the level being
    // edited, which a change of stage number would otherwise throw away.
    if (TolvekUtils::IsSceneLoaded(SceneNames::kMapTool)) return;
    m_cur_levelData.clear();
    if (iStage < 1) return;
    if (iStage <= kLastTutorialStage)
        ChooseTutorialStage(iStage);
    else
        ChooseRandomStage(iStage);
}

// Needs iStage in 1 to 12, which SetStageLevel ensures, because iStage - 1 indexes the table. A
// missing level is logged and left out, so the stage can come out shorter than its entry.
void LevelDataMgr::ChooseTutorialStage(int iStage) {
    const TutorialStage& stage = kTutorialStages[static_cast<std::size_t>(iStage - 1)];
    m_cur_stageCategory = stage.kind;
    for (int n = stage.firstLevel; n < stage.firstLevel + stage.levelCount; ++n) {
        const std::string name = AssetBundleManager::StageAssetName("tuto", n);
        if (auto level = FindLevel(TutoLevels(), name))
            m_cur_levelData.push_back(std::move(level));
        else
            Log::Error("Stage {} needs level {}, which is not in the catalogue", iStage, name);
    }
    // A player must still get a stage to climb when a tutorial level is unusable.
    if (m_cur_levelData.empty()) {
        Log::Warn("Stage {} uses normal levels in place of its tutorial levels", iStage);
        DrawNormalLevels(iStage, stage.levelCount);
    }
}

// A number below 1 counts as stage 1. If the next multiple of ten does not fit in an int, the
// given stage comes back instead.
int LevelDataMgr::NextNightStage(int iStage) {
    const int from = std::max(iStage, 1);
    for (int s = from; s <= kLastTutorialStage; ++s)
        if (kTutorialStages[static_cast<std::size_t>(s - 1)].kind == STAGE_CATEGORY::EPIC) return s;
    // Past the tutorial table every stage ending in 0 is a night stage (ChooseRandomStage).
    const long long first = std::max(from, kLastTutorialStage + 1);
    // Rounds up to a multiple of ten: 13 gives 22 / 10 * 10 = 20, 20 stays 20 and 21 gives 30. In
    // long long the + 9 cannot overflow near the top of int.
    const long long night = (first + 9) / 10 * 10;
    return night > std::numeric_limits<int>::max() ? from : static_cast<int>(night);
}

// The last digit decides: 20 is EPIC with 4 sections, 16 and 23 are RARE with 3, 14 is NORMAL with
// 2. Stage 13 is NORMAL despite its 3. NextNightStage relies on the rule for 0, so change the two
// together.
void LevelDataMgr::ChooseRandomStage(int iStage) {
    const int r = iStage % 10;
    if (r == 0) {
        m_cur_stageCategory = STAGE_CATEGORY::EPIC;
        DrawNormalLevels(iStage, 4);
    } else if ((r == 3 || r == 6) && iStage != 13) {
        m_cur_stageCategory = STAGE_CATEGORY::RARE;
        DrawNormalLevels(iStage, 3);
    } else {
        m_cur_stageCategory = STAGE_CATEGORY::NORMAL;
        DrawNormalLevels(iStage, 2);
    }
}

// Adds a base of 0.15, up to 0.7 for the climb, and the wave, then clamps. Stage 20 has climb 7/87
// = 0.080 and gives 0.15 + 0.056 + 0.2 = 0.406. Stage 21 gives 0.15 + 0.064 - 0.25 = -0.036,
// clamped to 0; stage 100 gives 1.05, clamped to 1.
double LevelDataMgr::StageDifficulty(int iStage) {
    // The climb: from the easiest band at stage 13 to the hardest at stage 100.
    constexpr double kFirst = kLastTutorialStage + 1;
    constexpr double kTop = 100.0;
    const double climb = std::clamp((iStage - kFirst) / (kTop - kFirst), 0.0, 1.0);
    // Within each ten stages: a rest after the night stage, a ramp, the night stage's peak.
    const int r = iStage % 10;
    double wave = 0.0;
    if (r == 0)
        wave = 0.2;
    else if (r == 1)
        wave = -0.25;
    else
        wave = -0.1 + 0.2 * (r - 2) / 7.0;
    return std::clamp(0.15 + 0.7 * climb + wave, 0.0, 1.0);
}

// Centres a window on the stage's difficulty and keeps it inside the list. Stage 20 with 4
// sections and 100 levels: width max(4, 103 / 4) = 25, centre 0.406 * 99 = 40.2, first =
// round(40.2 - 12.5) = 28, so the band is [28, 53). With 3 levels for 4 sections it is the whole
// list, [0, 3).
LevelDataMgr::Band LevelDataMgr::DifficultyBand(int iStage, int iCount, int iLevels) {
    if (iLevels <= 0) return {};
    // About a quarter of the catalogue, and never fewer levels than the stage needs.
    const int width = std::min(iLevels, std::max(iCount, (iLevels + 3) / 4));
    const double centre = StageDifficulty(iStage) * (iLevels - 1);
    const int first =
        std::clamp(static_cast<int>(std::lround(centre - width / 2.0)), 0, iLevels - width);
    return {first, first + width};
}

// Appends to the current sections; clearing them is the caller's job. The band's indices pick by
// difficulty only because the normal levels are kept in order from the easiest to the hardest.
void LevelDataMgr::DrawNormalLevels(int iStage, int iCount) {
    const LevelDataList& normal = NormalLevels();
    if (normal.empty()) {
        Log::Error("No normal levels are loaded: the stage has no sections");
        return;
    }
    // With fewer levels than asked the draw returns all of them, each once, and logs it.
    const Band band = DifficultyBand(iStage, iCount, static_cast<int>(normal.size()));
    for (int index : TolvekUtils::GetRandomInt(iCount, band.first, band.last))
        m_cur_levelData.push_back(normal[static_cast<std::size_t>(index)]);
}

int LevelDataMgr::DecideCastleDesign() const {
    // The editor builds its level in the first design; its preview shows the same castle
    // whatever stage the player has reached.
    if (TolvekUtils::IsSceneLoaded(SceneNames::kMapTool))
        return DecideCastleDesign(1, m_cur_stageCategory);
    GameMgr* game = GameMgr::getInstance();
    return DecideCastleDesign(game ? game->CurrentStage() : 1, m_cur_stageCategory);
}

// The designs alternate every hundred stages: NORMAL uses 0 or 1, RARE 1 or 2, EPIC 2 or 3. Stages
// 1 to 100 give q = 0; a RARE stage 150 has q = 1 and gets design 2.
int LevelDataMgr::DecideCastleDesign(int iStage, STAGE_CATEGORY stageCategory) {
    const int q = (iStage - 1) / 100;
    // The remainder of a negative q can be negative in C++: q = -1 gives -1, which the + 2 and
    // second remainder turn into 1.
    const int alternate = ((q % 2) + 2) % 2;
    switch (stageCategory) {
        case STAGE_CATEGORY::NORMAL:
            return alternate;
        case STAGE_CATEGORY::RARE:
            return alternate + 1;
        case STAGE_CATEGORY::EPIC:
            return alternate + 2;
    }
    return -1;
}

// The order of the names is the order of the sections, bottom first, and a name listed twice
// appears twice. The stage kind is not touched, and skipped names can leave the stage empty.
void LevelDataMgr::SetCustomStage(const std::vector<std::string>& lvlList) {
    m_cur_levelData.clear();
    for (const std::string& name : lvlList) {
        const std::optional<int> number = FileNumberOf(name);
        const char* difficulty = Contains(name, "tuto")     ? "tuto"
                                 : Contains(name, "normal") ? "normal"
                                 : Contains(name, "hard")   ? "hard"
                                                            : nullptr;
        if (!number || !difficulty) {
            Log::Warn("Custom stage: \"{}\" names no catalogue level; skipped", name);
            continue;
        }
        const LevelDataList& list = difficulty[0] == 't'   ? TutoLevels()
                                    : difficulty[0] == 'n' ? NormalLevels()
                                                           : HardLevels();
        const std::string assetName = AssetBundleManager::StageAssetName(difficulty, *number);
        if (auto level = FindLevel(list, assetName))
            m_cur_levelData.push_back(std::move(level));
        else
            Log::Warn("Custom stage: level {} is not in the catalogue; skipped", assetName);
    }
}

std::shared_ptr<LevelData> LevelDataMgr::FindLevel(const LevelDataList& list,
                                                   const std::string& name) const {
    // Without gaps level n sits at index n - 1; look there first.
    if (auto number = FileNumberOf(name); number && *number >= 1) {
        const auto index = static_cast<std::size_t>(*number - 1);
        if (index < list.size() && list[index]->m_strName == name) return list[index];
    }
    // Needed when the list has gaps: without level 3, level 4 sits at index 2, and index 3 holds
    // level 5, whose name fails the test above.
    for (const auto& level : list)
        if (level->m_strName == name) return level;
    return nullptr;
}

std::filesystem::path LevelDataMgr::StagesFolder() const {
    return m_saveSetting / kStagesFolder;
}

// A folder that does not exist yet gives an empty list. Names keep their extension, and one with
// "meta" anywhere in it is left out.
void LevelDataMgr::LoadLevelList() {
    m_listLevelName.clear();
    std::error_code error;
    if (!std::filesystem::is_directory(StagesFolder(), error)) return;
    for (const auto& entry : std::filesystem::directory_iterator(StagesFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && !Contains(name, "meta"))
            m_listLevelName.push_back(name);
    }
    // Directory order differs between systems; the editor lists names alphabetically.
    std::sort(m_listLevelName.begin(), m_listLevelName.end());
}

// Looks in the list from the last LoadLevelList, not on the disk, and SaveLevel adds nothing to
// it; call LoadLevelList first for an up-to-date answer.
bool LevelDataMgr::CheckFileExist(const std::string& strName) const {
    // A whole name: "Stage_" or "Stage_test" is not the file "Stage_test_01.txt".
    return std::any_of(
        m_listLevelName.begin(), m_listLevelName.end(),
        [&](const std::string& listed) { return listed == strName || listed == strName + ".txt"; });
}

// Applied before a name becomes part of a path, hence no separators among the accepted characters.
// The first test also turns an empty name away, so front() has a character to read.
bool LevelDataMgr::IsValidEditorLevelName(std::string_view strLevelName) {
    if (!Contains(strLevelName, "Stage_") || strLevelName.size() > 128) return false;
    if (Contains(strLevelName, "..") || strLevelName.front() == '.') return false;
    return std::all_of(strLevelName.begin(), strLevelName.end(), IsNameCharacter);
}

// Walks down from the data folder, which is not itself tested: Tolvek, Stages, then the file if
// named. A part that does not exist is not a link, so a first save passes.
std::string LevelDataMgr::LinkedFolderProblem(const std::string& strLevelName) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path step = m_saveSetting;
    for (const fs::path& part : fs::path(kStagesFolder)) {
        step /= part;
        if (fs::is_symlink(fs::symlink_status(step, ec)))
            return fmt::format("{} is a link", step.string());
    }
    if (!strLevelName.empty() &&
        fs::is_symlink(fs::symlink_status(EditorFilePath(strLevelName), ec)))
        return fmt::format("{} is a link", EditorFilePath(strLevelName).string());
    return {};
}

std::filesystem::path LevelDataMgr::EditorFilePath(const std::string& strLevelName) const {
    return StagesFolder() / (strLevelName + ".txt");
}

// Name, level, content and links are checked before anything on disk changes; then the folder is
// made and the file replaced. Each refusal sets m_lastFileProblem, which is cleared at the start
// and so stays empty on success.
bool LevelDataMgr::SaveLevel(const std::string& strLevelName) {
    m_lastFileProblem.clear();
    if (!IsValidEditorLevelName(strLevelName)) {
        m_lastFileProblem = "not a level name the editor accepts";
        Log::Error(
            "Can't save level \"{}\": a level name contains \"Stage_\" and only letters, "
            "digits, '_', '-' and '.'",
            strLevelName);
        return false;
    }
    const LevelData* level = EditedLevel("SaveLevel");
    if (!level) {
        m_lastFileProblem = "there is no level being edited";
        return false;
    }
    const std::string relative = fmt::format("{}/{}.txt", kStagesFolder, strLevelName);
    // A file the editor could not load again would lose the work; the old file stays.
    const std::string document = LevelFile::Write(*level);
    // Editor rules let an unfinished level through, for instance one without an enemy, but a
    // height or wind-up outside its range still stops the save.
    if (const LevelFile::ReadResult back = LevelFile::Read(document, LevelFile::Rules::Editor);
        !back.level) {
        m_lastFileProblem = "it would not load back: " + back.problem;
        Log::Error("Can't save level at <{}/{}>: it would not load back: {}",
                   m_saveSetting.string(), relative, back.problem);
        return false;
    }
    // A linked stages folder or file would carry the level over a file outside it.
    if (const std::string linked = LinkedFolderProblem(strLevelName); !linked.empty()) {
        m_lastFileProblem = "the file could not be written: " + linked;
        Log::Error("Can't save level at <{}/{}>: {}", m_saveSetting.string(), relative, linked);
        return false;
    }
    if (!DataPaths::EnsurePrivateDir(StagesFolder())) {
        m_lastFileProblem = "the stages folder could not be made";
        return false;
    }
    // Replaced whole: a full disk or a crash mid-write keeps the save before.
    std::string error;
    if (!AtomicFile::Write(EditorFilePath(strLevelName), document, error, 0644)) {
        m_lastFileProblem = "the file could not be written";
        Log::Error(
            "Can't save level at <{}/{}>: the file could not be written ({}); the save "
            "before is kept",
            m_saveSetting.string(), relative, error);
        return false;
    }
    Log::Info("Succesfully saved level at <{}/{}>", m_saveSetting.string(), relative);
    return true;
}

bool LevelDataMgr::LoadLevel(const std::string& strLevelName) {
    m_lastFileProblem.clear();
    if (!IsValidEditorLevelName(strLevelName)) {
        m_lastFileProblem = "not a level name the editor accepts";
        Log::Error("Can't load level \"{}\": not a level name the editor accepts", strLevelName);
        return false;
    }
    const std::string relative = fmt::format("{}/{}.txt", kStagesFolder, strLevelName);
    // The edited level stays as it was when the file cannot be used. Nothing is followed out
    // of the stages folder.
    std::string problem = LinkedFolderProblem();
    FileReader::Result file;
    if (problem.empty()) {
        file = FileReader::ReadRegularFile(EditorFilePath(strLevelName),
                                           LevelFile::kMaxDocumentBytes, FileReader::Links::Refuse);
        problem = file.error;
    }
    if (!problem.empty()) {
        m_lastFileProblem = "the file could not be read: it " + problem;
        Log::Error("Can't load level at <{}/{}>: the file could not be read: it {}",
                   m_saveSetting.string(), relative, problem);
        return false;
    }
    LevelFile::ReadResult read = LevelFile::Read(*file.bytes, LevelFile::Rules::Editor);
    if (!read.level) {
        m_lastFileProblem = read.problem;
        Log::Error("Can't load level at <{}/{}>: {}", m_saveSetting.string(), relative,
                   read.problem);
        return false;
    }
    // The old sections go only once the file has been read in full. The new record has no name, as
    // the document holds none; SetEditedLevelName gives it one.
    m_cur_levelData.clear();
    m_cur_levelData.push_back(std::make_shared<LevelData>(std::move(*read.level)));
    Log::Info("Succesfully loaded level at <{}/{}>", m_saveSetting.string(), relative);

    // The load has succeeded by now, so another scene or a missing canvas still gives true. The
    // message carries the enemy and the height, not the floors and ladders.
    Scene* active = Scenes().GetActiveScene();
    if (!active || active->Name() != SceneNames::kMapTool) return true;
    if (GameObject* canvas = GameObject::Find(kMapToolCanvas)) {
        const LevelData& loaded = *m_cur_levelData.front();
        canvas->SendMessage("SetupLoadedLevel",
                            LoadedLevel{loaded.m_enemyData, loaded.m_iTowerHeight});
    } else {
        Log::Warn("Can't find {} to show the loaded level", kMapToolCanvas);
    }
    return true;
}

// The pointer leads to the front record itself. After SetStageLevel or SetCustomStage that record
// is shared with the catalogue, so a write through it changes the catalogue's level too.
LevelData* LevelDataMgr::EditedLevel(const char* operation) const {
    if (m_cur_levelData.empty()) {
        Log::Warn("{}: there is no level being edited", operation);
        return nullptr;
    }
    return m_cur_levelData.front().get();
}

// Adds at the end, while the editor operations use the front: the new level is the edited one only
// if the list was empty, so call DeleteLevelData first when it may not be.
void LevelDataMgr::InitOneLevelData() {
    m_cur_levelData.push_back(std::make_shared<LevelData>());
}

void LevelDataMgr::DeleteLevelData() {
    m_cur_levelData.clear();
}

int LevelDataMgr::TowerHeight() const {
    return m_cur_levelData.empty() ? 0 : m_cur_levelData.front()->m_iTowerHeight;
}

std::string LevelDataMgr::EditedLevelName() const {
    return m_cur_levelData.empty() ? std::string() : m_cur_levelData.front()->m_strName;
}

void LevelDataMgr::SetEditedLevelName(const std::string& strName) {
    if (LevelData* level = EditedLevel("SetEditedLevelName")) level->m_strName = strName;
}

void LevelDataMgr::SetTowerHeight(int iHeight) {
    if (LevelData* level = EditedLevel("SetTowerHeight")) level->m_iTowerHeight = iHeight;
}

const std::optional<EnemyData>& LevelDataMgr::GetEnemyData() const {
    static const std::optional<EnemyData> none;
    return m_cur_levelData.empty() ? none : m_cur_levelData.front()->m_enemyData;
}

void LevelDataMgr::AddEnemyData(const EnemyData& enemyData) {
    if (LevelData* level = EditedLevel("AddEnemyData")) level->m_enemyData = enemyData;
}

void LevelDataMgr::RemoveEnemyData() {
    if (LevelData* level = EditedLevel("RemoveEnemyData")) level->m_enemyData.reset();
}

// Replaces the floors alone. The tower height and the ladders have their own setters, and the
// three must agree in length before the level is playable.
void LevelDataMgr::SetCastleCategoryList(const std::vector<CASTLE_CATEGORY>& castleCategory) {
    if (LevelData* level = EditedLevel("SetCastleCategoryList"))
        level->m_listCastleCategory = castleCategory;
}

void LevelDataMgr::SetLadderCategoryList(const std::vector<LADDER_CATEGORY>& ladderCategory) {
    if (LevelData* level = EditedLevel("SetLadderCategoryList"))
        level->m_listLadderCategory = ladderCategory;
}

std::vector<float> LevelDataMgr::GetEnemyFirePattern() const {
    const auto& enemy = GetEnemyData();
    return enemy ? enemy->m_listFirePattern : std::vector<float>{};
}

void LevelDataMgr::SetEnemyFirePattern(const std::vector<float>& pattern) {
    LevelData* level = EditedLevel("SetEnemyFirePattern");
    if (!level) return;
    if (!level->m_enemyData) {
        Log::Warn("SetEnemyFirePattern: the edited level has no enemy");
        return;
    }
    level->m_enemyData->m_listFirePattern = pattern;
}

// Changes one existing entry and never lengthens the pattern. The new time is stored as given; a
// value outside the accepted ranges is refused later, when SaveLevel reads its document back.
void LevelDataMgr::ChangePatternFireTime(int iFireIdx, float fNewTime) {
    LevelData* level = EditedLevel("ChangePatternFireTime");
    if (!level) return;
    if (!level->m_enemyData || iFireIdx < 0 ||
        iFireIdx >= static_cast<int>(level->m_enemyData->m_listFirePattern.size())) {
        Log::Warn("ChangePatternFireTime: the enemy has no pattern entry {}", iFireIdx);
        return;
    }
    level->m_enemyData->m_listFirePattern[static_cast<std::size_t>(iFireIdx)] = fNewTime;
}

}  // namespace sc
