#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "app/levels_dir_check.h"
#include "engine/core/engine.h"
#include "levels/asset_bundle_manager.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {

constexpr int kTutorialLevelsNeeded = 20;
constexpr int kNormalLevelsNeeded = 4;

struct CatalogueReport {
    std::size_t tuto = 0;
    std::size_t normal = 0;
    std::size_t hard = 0;
    std::vector<LevelDataMgr::Rejection> rejected;
    std::vector<std::string> problems;  // what keeps the stage rule from being served
};

bool HasLevel(const LevelDataList& list, const std::string& name) {
    for (const auto& level : list)
        if (level->m_strName == name) return true;
    return false;
}

void CheckNumbering(const AssetBundleManager& bundles, const std::string& kind,
                    CatalogueReport& report) {
    int found = 0;
    for (int k = 1; k <= bundles.HighestStageNumber(kind); ++k) {
        if (bundles.GetStage(kind, k))
            ++found;
        else
            report.problems.push_back(AssetBundleManager::StageAssetName(kind, k) +
                                      " is missing from the numbering");
    }
    const int count = kind == "tuto"     ? bundles.TutoStageCount()
                      : kind == "normal" ? bundles.NormalStageCount()
                                         : bundles.HardStageCount();
    if (count != found)
        report.problems.push_back(AssetBundleManager::BundleName(kind) + " holds " +
                                  std::to_string(count - found) + " asset(s) with other names");
}

CatalogueReport CheckCatalogue() {
    CatalogueReport report;
    LevelDataMgr* store = LevelDataMgr::getInstance();
    AssetBundleManager* bundles = AssetBundleManager::getInstance();
    report.tuto = store->TutoLevels().size();
    report.normal = store->NormalLevels().size();
    report.hard = store->HardLevels().size();
    report.rejected = store->Rejections();
    for (const char* kind : {"tuto", "normal", "hard"}) {
        if (bundles->HighestStageNumber(kind) == 0)
            report.problems.push_back("bundle " + AssetBundleManager::BundleName(kind) +
                                      " is missing or holds no levels");
        CheckNumbering(*bundles, kind, report);
    }
    for (int n = 1; n <= kTutorialLevelsNeeded; ++n) {
        const std::string name = AssetBundleManager::StageAssetName("tuto", n);
        if (!HasLevel(store->TutoLevels(), name))
            report.problems.push_back("stages 1-12 need " + name + ", which did not load");
    }
    if (report.normal < kNormalLevelsNeeded)
        report.problems.push_back("stages from 13 on need at least " +
                                  std::to_string(kNormalLevelsNeeded) + " normal levels, found " +
                                  std::to_string(report.normal));
    return report;
}

void PrintJson(const CatalogueReport& report) {
    nlohmann::ordered_json out;
    out["tuto"] = report.tuto;
    out["normal"] = report.normal;
    out["hard"] = report.hard;
    out["rejected"] = nlohmann::ordered_json::array();
    for (const auto& r : report.rejected)
        out["rejected"].push_back({{"name", r.name}, {"reason", r.reason}});
    std::printf("%s\n", out.dump().c_str());
    for (const auto& problem : report.problems) std::fprintf(stderr, "%s\n", problem.c_str());
}

void PrintText(const CatalogueReport& report) {
    std::printf("tuto %zu\nnormal %zu\nhard %zu\nrejected %zu\n", report.tuto, report.normal,
                report.hard, report.rejected.size());
    for (const auto& r : report.rejected)
        std::printf("rejected %s: %s\n", r.name.c_str(), r.reason.c_str());
    for (const auto& problem : report.problems) std::printf("problem %s\n", problem.c_str());
    std::printf("%s\n", report.rejected.empty() && report.problems.empty() ? "ok" : "FAILED");
}

int RunLevelsCheck(const AppOptions& options, bool json) {
    PrepareHeadlessCommand(options);
    Engine engine(options.seed);
    const CatalogueReport report = CheckCatalogue();
    if (json)
        PrintJson(report);
    else
        PrintText(report);
    return report.rejected.empty() && report.problems.empty() ? 0 : 1;
}

const CommandRegistrar registrar{
    {"levels", "the shipped level catalogue",
     [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
         auto* check = sub.add_subcommand(
             "check", "validate every shipped level, read from the bundles as the game does");
         auto json = std::make_shared<bool>(false);
         auto dir = std::make_shared<std::string>();
         auto file = std::make_shared<std::string>();
         check->add_flag("--json", *json, "print the counts and rejections as JSON");
         check->add_option("--dir", *dir,
                           "check the editor's level files in this folder instead: each is "
                           "read as the game reads it and played by the bot from several seeds");
         check->add_option("--file", *file, "the same for one level file");
         sub.require_subcommand(1);
         return [&options, json, dir, file] {
             if (!dir->empty() || !file->empty())
                 return RunLevelsDirCheck(options, *dir, *file, *json);
             return RunLevelsCheck(options, *json);
         };
     }}};

}  // namespace

}  // namespace sc
