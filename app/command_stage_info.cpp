/*
 * Registers the stage-info command, which prints the sections, kind and castle design of a stage
 * without playing it. RunStageInfo builds an engine with the stage's seed, sets the stage in
 * LevelDataMgr and reads back what was chosen.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/command_setup.h"
#include "app/commands.h"
#include "common/game_types.h"
#include "engine/core/engine.h"
#include "headless/headless_runner.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {

struct StageInfoArgs {
    int stage = 1;
    bool json = false;
};

int RunStageInfo(const AppOptions& options, const StageInfoArgs& args) {
    // Checked here rather than by a validator on the option, so there is a lower bound but no
    // upper one.
    if (args.stage < 1) {
        std::fprintf(stderr, "stage-info: the stage number must be 1 or more, not %d\n",
                     args.stage);
        return 2;
    }
    PrepareHeadlessCommand(options);
    // The stage is chosen without the progress manager, so no stored progress is read or
    // written: the answer depends on the number and the seed only.
    // Seeded from the seed and the stage together, as sim seeds its runs.
    Engine engine(HeadlessRunner::StageSeed(options.seed, args.stage));
    LevelDataMgr* store = LevelDataMgr::getInstance();
    store->SetStageLevel(args.stage);
    const STAGE_CATEGORY kind = store->CurrentStageCategory();
    const int design = LevelDataMgr::DecideCastleDesign(args.stage, kind);

    // The ordered kind keeps keys in the order they are added; plain nlohmann::json would sort
    // them by name.
    nlohmann::ordered_json out;
    out["stage"] = args.stage;
    out["kind"] = std::string(ToString(kind));
    out["design"] = design;
    out["sections"] = nlohmann::ordered_json::array();
    out["heights"] = nlohmann::ordered_json::array();
    // The two arrays run in parallel: heights[i] belongs to sections[i], so both must be pushed in
    // the same pass.
    for (const auto& level : store->CurrentLevels()) {
        out["sections"].push_back(level->m_strName);
        out["heights"].push_back(level->m_iTowerHeight);
    }
    if (args.json) {
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("stage %d\nkind %s\ndesign %d\n", args.stage, ToString(kind).data(), design);
        for (const auto& level : store->CurrentLevels())
            std::printf("section %s height %d\n", level->m_strName.c_str(), level->m_iTowerHeight);
    }
    // A stage without sections still prints its other facts, but exits with 1 so that a script
    // notices.
    return store->CurrentLevels().empty() ? 1 : 0;
}

const CommandRegistrar registrar{
    {"stage-info", "the sections, kind and castle design that a stage gets",
     [](CLI::App& sub, AppOptions& options) -> std::function<int()> {
         // Shared so that the values outlive this lambda: parsing writes them and the returned
         // function reads them.
         auto args = std::make_shared<StageInfoArgs>();
         sub.add_option("stage", args->stage, "the stage number (1 or more)")->required();
         sub.add_flag("--json", args->json, "print the result as JSON");
         return [&options, args] { return RunStageInfo(options, *args); };
     }}};

}  // namespace

}  // namespace sc
