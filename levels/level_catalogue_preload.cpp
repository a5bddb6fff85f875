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

LevelDataList& LevelCataloguePreload::ListOf(std::size_t difficulty) {
    if (difficulty == 0) return catalogue_.tuto;
    if (difficulty == 1) return catalogue_.normal;
    return catalogue_.hard;
}

void LevelCataloguePreload::RestartIfElsewhere() {
    const std::filesystem::path assets = DataPaths::AssetsDir();
    if (assets == assetsDir_) return;
    *this = LevelCataloguePreload{};
    assetsDir_ = assets;
}

bool LevelCataloguePreload::Step() {
    RestartIfElsewhere();
    if (difficulty_ >= kDifficulties.size()) return false;
    if (!bundleRead_) {
        catalogue_.bundles[difficulty_] =
            AssetBundleManager::ReadStageBundle(kDifficulties[difficulty_]);
        bundleRead_ = true;
        nextLevel_ = 1;
    } else {
        ReadNextLevels(kLevelsPerStep);
    }
    return difficulty_ < kDifficulties.size();
}

// Numbers run up to the highest one found, so a gap loses only the missing level.
void LevelCataloguePreload::ReadNextLevels(int count) {
    const std::string difficulty = kDifficulties[difficulty_];
    const auto& stages = catalogue_.bundles[difficulty_].stages;
    const int highest = stages.empty() ? 0 : stages.rbegin()->first;
    for (; count > 0 && nextLevel_ <= highest; --count, ++nextLevel_) {
        const std::string name = AssetBundleManager::StageAssetName(difficulty, nextLevel_);
        if (auto it = stages.find(nextLevel_); it != stages.end())
            ReadLevel(ListOf(difficulty_), catalogue_.rejections, it->second, name);
        else
            Log::Warn("Level {} is missing from bundle {}; the levels after it are kept", name,
                      AssetBundleManager::BundleName(difficulty));
    }
    if (nextLevel_ > highest) {
        ++difficulty_;
        bundleRead_ = false;
    }
}

void LevelCataloguePreload::Finish() {
    while (Step()) {
    }
}

LevelCataloguePreload::Catalogue LevelCataloguePreload::Take() {
    Finish();
    Catalogue taken = std::move(catalogue_);
    *this = LevelCataloguePreload{};
    return taken;
}

bool LevelCataloguePreload::ReadLevel(LevelDataList& list,
                                      std::vector<LevelDataMgr::Rejection>& rejections,
                                      std::string_view txtLevel, const std::string& strName) {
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
