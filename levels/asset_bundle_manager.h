#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "common/singleton.h"

namespace sc {

// Reads the three stage bundles ("stage_tuto", "stage_normal", "stage_hard" in the assets'
// bundles folder) and keeps each level document by its file number.
class AssetBundleManager : public Singleton<AssetBundleManager> {
  public:
    // One bundle's level documents by file number, and how many assets it holds.
    struct StageBundle {
        std::map<int, std::string> stages;
        int assetCount = 0;
    };

    // "tuto", "normal" or "hard": loads that bundle and fills its map and count. A bundle
    // that cannot be loaded leaves the count at 0.
    void GetStageAssetBundle(const std::string& strDifficulty);
    // The same read without keeping it: empty for a bundle that cannot be loaded. The second
    // form reads from the given assets folder and touches nothing shared but the log, so it
    // may run on another thread.
    static StageBundle ReadStageBundle(const std::string& strDifficulty);
    static StageBundle ReadStageBundle(const std::string& strDifficulty,
                                       const std::filesystem::path& assetsDir);
    // Keeps a bundle read before (by ReadStageBundle) as that difficulty's.
    void SetStageBundle(const std::string& strDifficulty, StageBundle bundle);
    // The document numbered `stage_index` (1-based), or none (also for another difficulty).
    const std::string* GetStage(const std::string& strDifficulty, int stage_index) const;

    int TutoStageCount() const { return m_iTutoStageCount; }
    int NormalStageCount() const { return m_iNormalStageCount; }
    int HardStageCount() const { return m_iHardStageCount; }
    // The highest file number found in the bundle (a gap leaves it above the count).
    int HighestStageNumber(const std::string& strDifficulty) const;

    static std::string BundleName(const std::string& strDifficulty);
    // "Stage_normal_0007" for ("normal", 7).
    static std::string StageAssetName(const std::string& strDifficulty, int stage_index);

  private:
    std::map<int, std::string>* StagesOf(const std::string& strDifficulty);
    const std::map<int, std::string>* StagesOf(const std::string& strDifficulty) const;
    int* CountOf(const std::string& strDifficulty);

    std::map<int, std::string> tuto_stages;
    std::map<int, std::string> normal_stages;
    std::map<int, std::string> hard_stages;
    int m_iTutoStageCount = 0;
    int m_iNormalStageCount = 0;
    int m_iHardStageCount = 0;
};

}  // namespace sc
