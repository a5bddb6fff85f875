#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_types.h"
#include "common/singleton.h"
#include "common/stage_follower.h"
#include "levels/level_data.h"

namespace sc {

// The level store: every shipped level, read once from the three stage bundles (each bundle
// when it is first asked for, so a run that plays stage 40 reads the normal levels only); the
// levels of the current stage chosen by the stage rule; and the level editor's one level with
// its files under "Tolvek/Stages/" in the data folder.
class LevelDataMgr : public Singleton<LevelDataMgr>, public StageFollower {
  public:
    // Stages 1 to this one play the tutorial table's levels; later ones are drawn.
    static constexpr int kLastTutorialStage = 12;

    // A shipped level that could not be read, with the reason that was logged.
    struct Rejection {
        std::string name;
        std::string reason;
    };

    // The argument of the "SetupLoadedLevel" message that LoadLevel sends to the editor's
    // "MapToolCanvas" object.
    struct LoadedLevel {
        std::optional<EnemyData> enemy;
        int iTowerHeight = 0;
    };

    void Awake() override;

    void SetStageLevel(int iStage) override;
    // Has the bundle that stage `iStage` draws from read on another thread, for a store made
    // after this call (a headless run calls it before it builds its scenes).
    static void ReadAheadFor(int iStage);
    // The castle design (0-3) for the current stage number and kind; -1 for another kind.
    int DecideCastleDesign() const;
    static int DecideCastleDesign(int iStage, STAGE_CATEGORY stageCategory);
    // The first night (EPIC) stage at or after `iStage`: stage 12, then every tenth stage.
    static int NextNightStage(int iStage);
    // How hard a stage from 13 on is meant to be, from 0 (the easiest normal levels) to 1 (the
    // hardest): it climbs to stage 100 and stays there; each night stage (every tenth) is a
    // peak and the stage after it a rest, easier than the stages before the peak.
    static double StageDifficulty(int iStage);
    // The slice [first, last) of the normal levels (numbered from the easiest, as the person
    // model measured them) that a stage of `iCount` sections draws from, out of `iLevels`.
    struct Band {
        int first = 0;
        int last = 0;
    };
    static Band DifficultyBand(int iStage, int iCount, int iLevels);
    // Names such as "Stage_normal_0007"; the last four characters are the file number.
    void SetCustomStage(const std::vector<std::string>& lvlList);
    // The given levels become the current stage's sections (headless proofs of one level).
    void UseLevels(LevelDataList levels) { m_cur_levelData = std::move(levels); }

    STAGE_CATEGORY CurrentStageCategory() const { return m_cur_stageCategory; }
    const std::vector<std::string>& LevelNames() const { return m_listLevelName; }
    // The current stage's sections, bottom first; in the editor, the level being edited.
    const LevelDataList& CurrentLevels() const { return m_cur_levelData; }
    // Each reads its bundle on first use.
    const LevelDataList& TutoLevels() const { return Levels(kTuto); }
    const LevelDataList& NormalLevels() const { return Levels(kNormal); }
    const LevelDataList& HardLevels() const { return Levels(kHard); }
    // Of all three bundles, in the order tuto, normal, hard (all three are read).
    const std::vector<Rejection>& Rejections() const;

    // Editor files.
    void LoadLevelList();
    bool CheckFileExist(const std::string& strName) const;
    // Both tell whether the file was written or read; a failure is logged and changes nothing.
    bool SaveLevel(const std::string& strLevelName);
    bool LoadLevel(const std::string& strLevelName);
    // Why the last save or load failed, in the words of its log line ("the file could not be
    // read", the reader's field and problem); empty after one that succeeded.
    const std::string& LastFileProblem() const { return m_lastFileProblem; }
    // The path SaveLevel writes for this name.
    std::filesystem::path EditorFilePath(const std::string& strLevelName) const;
    // Empty, or which of "Tolvek", "Stages" and the level's file (when named) is a link.
    std::string LinkedFolderProblem(const std::string& strLevelName = {}) const;
    // The names the editor accepts and that stay a plain file name inside the stages folder.
    static bool IsValidEditorLevelName(std::string_view strLevelName);
    // The folder of editor files: <data folder>/Tolvek/Stages.
    std::filesystem::path StagesFolder() const;

    // Editor operations, all on the first current level; without one they are logged and do
    // nothing (reads give an empty level's values).
    void InitOneLevelData();
    void DeleteLevelData();
    int TowerHeight() const;
    void SetTowerHeight(int iHeight);
    // The name the edited level goes by in the editor (its file's), empty while it has none.
    std::string EditedLevelName() const;
    void SetEditedLevelName(const std::string& strName);
    const std::optional<EnemyData>& GetEnemyData() const;
    void AddEnemyData(const EnemyData& enemyData);
    void RemoveEnemyData();
    void SetCastleCategoryList(const std::vector<CASTLE_CATEGORY>& castleCategory);
    void SetLadderCategoryList(const std::vector<LADDER_CATEGORY>& ladderCategory);
    std::vector<float> GetEnemyFirePattern() const;
    void SetEnemyFirePattern(const std::vector<float>& pattern);
    void ChangePatternFireTime(int iFireIdx, float fNewTime);

  private:
    // Indices into LevelCataloguePreload::kDifficulties.
    static constexpr std::size_t kTuto = 0;
    static constexpr std::size_t kNormal = 1;
    static constexpr std::size_t kHard = 2;
    static constexpr std::size_t kDifficultyCount = 3;

    // One difficulty's levels, read from its bundle the first time.
    const LevelDataList& Levels(std::size_t difficulty) const;

    void ChooseTutorialStage(int iStage);
    void ChooseRandomStage(int iStage);
    void DrawNormalLevels(int iStage, int iCount);
    std::shared_ptr<LevelData> FindLevel(const LevelDataList& list, const std::string& name) const;
    LevelData* EditedLevel(const char* operation) const;

    // Filled on first use by the const readers: reading a bundle changes no answer.
    mutable std::array<LevelDataList, kDifficultyCount> m_levelData;
    mutable std::array<std::vector<Rejection>, kDifficultyCount> m_rejectionsBy;
    mutable std::array<bool, kDifficultyCount> m_read{};
    mutable std::vector<Rejection> m_rejections;
    LevelDataList m_cur_levelData;
    STAGE_CATEGORY m_cur_stageCategory = STAGE_CATEGORY::NORMAL;
    std::vector<std::string> m_listLevelName;
    // The serializer's base folder: the application's data folder.
    std::filesystem::path m_saveSetting;
    std::string m_lastFileProblem;
};

}  // namespace sc
