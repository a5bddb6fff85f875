/*
 * Loads stage documents from zip bundles and looks them up by difficulty and number.
 * GetStageAssetBundle joins two halves that can also be called apart: the static ReadStageBundle,
 * which builds a StageBundle without touching the singleton, and SetStageBundle, which moves it
 * into the members. StagesOf and CountOf turn the difficulty string into the matching member;
 * their null is how an unknown difficulty ends as no document, no change or 0.
 */
#include "levels/asset_bundle_manager.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/data_paths.h"

namespace sc {

namespace {

constexpr const char* kBundlesFolder = "bundles";
constexpr const char* kBundleExtension = ".zip";

// The file number of "Stage_normal_0007" for "normal"; none for any other name.
std::optional<int> StageNumberOf(std::string_view assetName, const std::string& strDifficulty) {
    const std::string prefix = fmt::format("Stage_{}_", strDifficulty);
    // At least four characters must follow the prefix, the width StageAssetName pads to.
    if (assetName.size() < prefix.size() + 4 || assetName.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = assetName.substr(prefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The parse must use up the whole rest: "0007" gives 7, while "00x7" stops at the x and "0000"
    // is below 1, so both give none.
    if (error != std::errc{} || end != digits.data() + digits.size() || number < 1)
        return std::nullopt;
    return number;
}

}  // namespace

std::string AssetBundleManager::BundleName(const std::string& strDifficulty) {
    if (strDifficulty == "tuto" || strDifficulty == "normal" || strDifficulty == "hard")
        return "stage_" + strDifficulty;
    return {};
}

std::string AssetBundleManager::StageAssetName(const std::string& strDifficulty, int stage_index) {
    return fmt::format("Stage_{}_{:04}", strDifficulty, stage_index);
}

void AssetBundleManager::GetStageAssetBundle(const std::string& strDifficulty) {
    SetStageBundle(strDifficulty, ReadStageBundle(strDifficulty));
}

AssetBundleManager::StageBundle AssetBundleManager::ReadStageBundle(
    const std::string& strDifficulty) {
    return ReadStageBundle(strDifficulty, DataPaths::AssetsDir());
}

AssetBundleManager::StageBundle AssetBundleManager::ReadStageBundle(
    const std::string& strDifficulty, const std::filesystem::path& assetsDir) {
    StageBundle read;
    const std::string bundleName = BundleName(strDifficulty);
    if (bundleName.empty()) return read;
    const auto path = assetsDir / kBundlesFolder / (bundleName + kBundleExtension);
    AssetBundle bundle = AssetBundle::LoadFromFile(path);
    if (!bundle.IsLoaded()) return read;
    // Counts the names skipped below too, so it can be higher than the number of stages kept.
    read.assetCount = bundle.AssetCount();
    // Every asset named in the difficulty's format is kept, so one missing number does not
    // hide the levels after it.
    for (const std::string& name : bundle.AssetNames()) {
        const std::optional<int> number = StageNumberOf(name, strDifficulty);
        // Formatting the number back catches extra zeros: "Stage_normal_00007" parses as 7 but is
        // not "Stage_normal_0007", so two different names cannot claim one number.
        if (!number || name != StageAssetName(strDifficulty, *number)) {
            Log::Warn("Bundle {} holds \"{}\", which is not a {} level name; skipped", bundleName,
                      name, strDifficulty);
            continue;
        }
        if (std::optional<std::string> text = bundle.LoadText(name))
            read.stages[*number] = std::move(*text);
    }
    bundle.Unload();
    return read;
}

// Replaces what was there: the empty result of a failed read clears the earlier levels and sets
// the count to 0. Pointers got from GetStage for this difficulty must not be used afterwards.
void AssetBundleManager::SetStageBundle(const std::string& strDifficulty, StageBundle bundle) {
    std::map<int, std::string>* stages = StagesOf(strDifficulty);
    int* count = CountOf(strDifficulty);
    if (!stages || !count) return;
    *stages = std::move(bundle.stages);
    *count = bundle.assetCount;
}

const std::string* AssetBundleManager::GetStage(const std::string& strDifficulty,
                                                int stage_index) const {
    const std::map<int, std::string>* stages = StagesOf(strDifficulty);
    if (!stages) return nullptr;
    auto it = stages->find(stage_index);
    return it == stages->end() ? nullptr : &it->second;
}

int AssetBundleManager::HighestStageNumber(const std::string& strDifficulty) const {
    const std::map<int, std::string>* stages = StagesOf(strDifficulty);
    // The map is sorted by number, so its last key is the highest: 1, 2 and 5 give 5.
    return stages && !stages->empty() ? stages->rbegin()->first : 0;
}

std::map<int, std::string>* AssetBundleManager::StagesOf(const std::string& strDifficulty) {
    // The const overload does the lookup; this object is not const, so writing through the result
    // is allowed.
    return const_cast<std::map<int, std::string>*>(
        static_cast<const AssetBundleManager*>(this)->StagesOf(strDifficulty));
}

const std::map<int, std::string>* AssetBundleManager::StagesOf(
    const std::string& strDifficulty) const {
    if (strDifficulty == "tuto") return &tuto_stages;
    if (strDifficulty == "normal") return &normal_stages;
    if (strDifficulty == "hard") return &hard_stages;
    return nullptr;
}

int* AssetBundleManager::CountOf(const std::string& strDifficulty) {
    if (strDifficulty == "tuto") return &m_iTutoStageCount;
    if (strDifficulty == "normal") return &m_iNormalStageCount;
    if (strDifficulty == "hard") return &m_iHardStageCount;
    return nullptr;
}

}  // namespace sc
