/*
 * Reads the bundles and parses their levels in slices, one difficulty after another. Advance does
 * one slice on the Progress it is given, first the bundle, then a few levels a call, so Step can
 * drive it on progress_ and ReadAhead on a Progress of its own in another thread. TakeDifficulty
 * joins the two routes: a read ahead is preferred, otherwise the remaining slices are read on the
 * spot. Step, ReadAhead and TakeDifficulty first call RestartIfElsewhere, so slices from two
 * assets folders are not mixed.
 */
#include "levels/level_catalogue_preload.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "levels/level_file.h"

namespace sc {

LevelCataloguePreload& LevelCataloguePreload::Shared() {
    static LevelCataloguePreload preload;
    return preload;
}

// Assigning a fresh object replaces the futures too; letting go of one from std::async waits for
// its thread, so this can block until a read ahead ends.
void LevelCataloguePreload::RestartIfElsewhere() {
    const std::filesystem::path assets = DataPaths::AssetsDir();
    if (assets == assetsDir_) return;
    *this = LevelCataloguePreload{};
    assetsDir_ = assets;
}

// The step that finishes the last difficulty still gives true; the call after it gives false.
bool LevelCataloguePreload::Step() {
    RestartIfElsewhere();
    for (std::size_t k = 0; k < kDifficulties.size(); ++k) {
        if (progress_[k].done) continue;
        StepDifficulty(k);
        return true;
    }
    return false;
}

bool LevelCataloguePreload::StepDifficulty(std::size_t difficulty) {
    return Advance(progress_[difficulty], difficulty, assetsDir_);
}

bool LevelCataloguePreload::Advance(Progress& progress, std::size_t difficulty,
                                    const std::filesystem::path& assetsDir) {
    if (progress.done) return false;
    if (!progress.bundleRead) {
        progress.read.bundle =
            AssetBundleManager::ReadStageBundle(kDifficulties[difficulty], assetsDir);
        progress.bundleRead = true;
        progress.nextLevel = 1;
    } else {
        ReadNextLevels(progress, difficulty, kLevelsPerStep);
    }
    return !progress.done;
}

// Numbers run up to the highest one found, so a gap loses only the missing level.
void LevelCataloguePreload::ReadNextLevels(Progress& progress, std::size_t difficulty, int count) {
    const std::string kind = kDifficulties[difficulty];
    const auto& stages = progress.read.bundle.stages;
    const int highest = stages.empty() ? 0 : stages.rbegin()->first;
    // A missing number uses up a place in the slice too. With 40 as the highest and 16 a slice,
    // the levels take three calls (1-16, 17-32, 33-40) after the bundle's; an empty bundle takes
    // one, which only sets done.
    for (; count > 0 && progress.nextLevel <= highest; --count, ++progress.nextLevel) {
        const std::string name = AssetBundleManager::StageAssetName(kind, progress.nextLevel);
        if (auto it = stages.find(progress.nextLevel); it != stages.end())
            ReadLevel(progress.read.levels, progress.read.rejections, it->second, name);
        else
            Log::Warn("Level {} is missing from bundle {}; the levels after it are kept", name,
                      AssetBundleManager::BundleName(kind));
    }
    if (progress.nextLevel > highest) progress.done = true;
}

void LevelCataloguePreload::ReadAhead(std::size_t difficulty) {
    RestartIfElsewhere();
    if (ahead_[difficulty].valid() || progress_[difficulty].bundleRead) return;
    // The folder is copied and the Progress is local, so the thread reads no member that the main
    // thread may change.
    ahead_[difficulty] = std::async(std::launch::async, [difficulty, assets = assetsDir_] {
        Progress progress;
        while (Advance(progress, difficulty, assets)) {
        }
        return std::move(progress.read);
    });
}

void LevelCataloguePreload::Finish() {
    while (Step()) {
    }
}

void LevelCataloguePreload::DropReadAheads() {
    for (std::future<Difficulty>& read : ahead_) {
        if (!read.valid()) continue;
        read.wait();
        read = {};
    }
}

LevelCataloguePreload::Difficulty LevelCataloguePreload::TakeDifficulty(std::size_t difficulty) {
    RestartIfElsewhere();
    if (ahead_[difficulty].valid()) {
        Difficulty read = ahead_[difficulty].get();
        // get left the future invalid, so the next take reads again; slices stepped meanwhile are
        // dropped in favour of the whole read.
        progress_[difficulty] = Progress{};
        return read;
    }
    while (StepDifficulty(difficulty)) {
    }
    Difficulty taken = std::move(progress_[difficulty].read);
    progress_[difficulty] = Progress{};
    return taken;
}

LevelCataloguePreload::Catalogue LevelCataloguePreload::Take() {
    Catalogue taken;
    // Same order as kDifficulties, since k indexes both.
    std::array<LevelDataList*, 3> lists{&taken.tuto, &taken.normal, &taken.hard};
    for (std::size_t k = 0; k < kDifficulties.size(); ++k) {
        Difficulty difficulty = TakeDifficulty(k);
        *lists[k] = std::move(difficulty.levels);
        taken.rejections.insert(taken.rejections.end(),
                                std::make_move_iterator(difficulty.rejections.begin()),
                                std::make_move_iterator(difficulty.rejections.end()));
        taken.bundles[k] = std::move(difficulty.bundle);
    }
    return taken;
}

bool LevelCataloguePreload::ReadLevel(LevelDataList& list,
                                      std::vector<LevelDataMgr::Rejection>& rejections,
                                      std::string_view txtLevel, const std::string& strName) {
    // Atomic because read-ahead threads come through here too.
    ++s_levelsRead;
    LevelFile::ReadResult read = LevelFile::Read(txtLevel, LevelFile::Rules::Playable);
    if (!read.level) {
        Log::Error("Level {} rejected: {}", strName, read.problem);
        rejections.push_back({strName, read.problem});
        return false;
    }
    read.level->m_strName = strName;
    list.push_back(std::make_shared<LevelData>(std::move(*read.level)));
    return true;
}

}  // namespace sc
