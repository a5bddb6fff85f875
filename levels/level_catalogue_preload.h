#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "levels/asset_bundle_manager.h"
#include "levels/level_data.h"
#include "levels/level_data_mgr.h"

namespace sc {

// The shipped levels read a slice at a time: one bundle, or a few of its levels, a step. The
// splash steps it while the logo shows, so the lobby's build takes the catalogue whole instead
// of reading every bundle and level in one frame; without a splash the level store reads each
// difficulty when it first needs it (a headless run of stage 40 reads only the normal levels),
// the same way, or a headless run has the one its stage needs read on a thread of its own
// while the scenes are built (ReadAhead). Called from the main thread only.
class LevelCataloguePreload {
  public:
    static constexpr int kLevelsPerStep = 16;

    static constexpr std::array<const char*, 3> kDifficulties{"tuto", "normal", "hard"};

    // One difficulty's levels with the ones rejected, and the bundle they came from.
    struct Difficulty {
        LevelDataList levels;
        std::vector<LevelDataMgr::Rejection> rejections;
        AssetBundleManager::StageBundle bundle;
    };

    // The levels by difficulty with the ones rejected, and the bundles they came from.
    struct Catalogue {
        LevelDataList tuto;
        LevelDataList normal;
        LevelDataList hard;
        std::vector<LevelDataMgr::Rejection> rejections;
        std::array<AssetBundleManager::StageBundle, 3> bundles;
    };

    // The one the splash steps and the level store takes from.
    static LevelCataloguePreload& Shared();

    // Reads the next slice; false once everything is read.
    bool Step();
    // Reads whatever is left.
    void Finish();
    // One difficulty (an index into kDifficulties), what is left of it read first; its next
    // read starts afresh.
    Difficulty TakeDifficulty(std::size_t difficulty);
    // The whole catalogue (what is left is read first); the next read starts afresh.
    Catalogue Take();
    // Starts reading one difficulty whole on another thread, from the assets folder of now;
    // its next TakeDifficulty waits for that read instead of reading it again.
    void ReadAhead(std::size_t difficulty);
    // Waits for any read ahead that was not taken and drops it, so that no thread of it
    // outlives the run that started it (a process forked later would wait for it forever).
    void DropReadAheads();
    // Levels read since the process started, rejected ones too: how the tests see the slices.
    static long LevelsRead() { return s_levelsRead; }

    // Reads one level document and appends it named `strName`; one that is not a playable
    // level is logged, recorded as rejected and not appended.
    static bool ReadLevel(LevelDataList& list, std::vector<LevelDataMgr::Rejection>& rejections,
                          std::string_view txtLevel, const std::string& strName);

  private:
    struct Progress {
        Difficulty read;
        bool bundleRead = false;
        bool done = false;
        int nextLevel = 1;
    };

    // Reads the next slice of one difficulty; false once it is all read.
    bool StepDifficulty(std::size_t difficulty);
    static bool Advance(Progress& progress, std::size_t difficulty,
                        const std::filesystem::path& assetsDir);
    static void ReadNextLevels(Progress& progress, std::size_t difficulty, int count);
    // A read begun for another assets folder (another test's) is dropped.
    void RestartIfElsewhere();

    std::array<Progress, kDifficulties.size()> progress_;
    std::array<std::future<Difficulty>, kDifficulties.size()> ahead_;
    std::filesystem::path assetsDir_;
    inline static std::atomic<long> s_levelsRead = 0;
};

}  // namespace sc
