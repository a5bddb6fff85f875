/*
 * Turns occupy options into stored progress and then into a live occupy scene. ParseLevels checks
 * a comma-separated level list, WriteState puts the levels and the other values into the
 * preference stores and waits for the occupy manager to load, and Show loads the scene and opens a
 * panel in it. The two steps share no variables: what WriteState sets reaches Show through the
 * stores and the manager, so the state has to be written before the scene is shown.
 */
#include "headless/occupy_preview.h"

#include <algorithm>
#include <sstream>

#include "common/game_mgr.h"
#include "common/headless_frame.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/localization.h"
#include "engine/platform/prefs.h"
#include "headless/panel_names.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_ui_manager.h"
#include "scenes/occupy_scene_builder.h"
#include "scenes/scene_registry.h"

namespace sc {

namespace {

// Engine time run after the scene loads and again after a panel is asked for, before the result is
// checked.
constexpr float kSettleSeconds = 1.0f;
// Bounds the wait in WriteState, so tables that never load end in a logged failure, not an endless
// loop.
constexpr int kMaxReadyFrames = 120;

// Just enough experience for the occupation level above the highest built slot.
int PopulationOpening(const OccupyManager& occupy, int highestSlot) {
    // Sums the rows before the slot, not its own: slot 2 needs rows 0 and 1, and slot 0 needs
    // nothing. A slot past the end of the table gets the sum of all rows.
    int population = 0;
    const auto& rows = *occupy.OccupyData();
    for (int r = 0; r < highestSlot && r < static_cast<int>(rows.size()); ++r)
        population += rows[static_cast<std::size_t>(r)].Max_iPopulationExp;
    return population;
}

}  // namespace

std::optional<OCCUPY_UI_PANEL> OccupyPreview::PanelNamed(std::string_view name) {
    return PanelNames::Named<OCCUPY_UI_PANEL>(name);
}

std::string OccupyPreview::KnownPanels() {
    return PanelNames::Known<OCCUPY_UI_PANEL>();
}

std::optional<std::vector<int>> OccupyPreview::ParseLevels(const std::string& text, int lowest,
                                                           int highest, std::string& why) {
    std::vector<int> levels;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // stoi throws on text without a number and on overflow; used then stays 0, which the check
        // below rejects.
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(item, &used);
        } catch (...) {
            used = 0;
        }
        // Comparing used with the item's length refuses trailing characters: "3x" parses as 3 but
        // uses one character of two. An empty item, as in "3,,1", fails too.
        if (used == 0 || used != item.size() || value < lowest || value > highest) {
            why = "'" + item + "' is not a level (whole numbers from " + std::to_string(lowest) +
                  " to " + std::to_string(highest) + ", comma separated)";
            return std::nullopt;
        }
        levels.push_back(value);
    }
    // Empty text yields no items at all, so it is caught here and not in the loop.
    if (levels.empty() || static_cast<int>(levels.size()) > OccupyManager::kCastleSlots) {
        why = "give 1 to 5 levels, one per slot from slot 0";
        return std::nullopt;
    }
    // The last slot is the castle still to come: the game never builds it, and a picture of
    // one built there would show what no player can reach.
    constexpr auto kComingSoon = static_cast<std::size_t>(OccupyManager::kComingSoonSlot);
    if (levels.size() > kComingSoon && levels[kComingSoon] != lowest) {
        why = "slot " + std::to_string(kComingSoon) +
              " is the castle still to come and is never built: give it " + std::to_string(lowest) +
              " or leave it out";
        return std::nullopt;
    }
    return levels;
}

bool OccupyPreview::WriteState(Engine& engine, const State& state) {
    // The state asked for is written on a copy, never over the player's own progress.
    if (!Prefs::IsScratch()) Prefs::OpenScratchCopyOf(DataPaths::DataDir());
    Prefs& store = Prefs::Secure();
    if (state.coins) store.SetInt(GameMgr::kCoinKey, *state.coins);
    int highestBuilt = -1;
    for (std::size_t i = 0; i < state.castleLevels.size(); ++i) {
        const int slot = static_cast<int>(i);
        store.SetInt(OccupyManager::CastleLevelKey(slot), state.castleLevels[i]);
        // Ends as the last built slot, not a count: levels 3,0,1 give 2.
        if (state.castleLevels[i] > 0) highestBuilt = slot;
    }
    for (std::size_t i = 0; i < state.landLevels.size(); ++i)
        store.SetInt(OccupyManager::CastleLandLevelKey(static_cast<int>(i)),
                     std::max(1, state.landLevels[i]));
    if (state.population) store.SetInt(OccupyManager::kPopulationKey, *state.population);

    OccupyManager* occupy = OccupyManager::getInstance();
    // The manager is given frames to load its tables, which the population step below reads.
    for (int i = 0; i < kMaxReadyFrames && occupy && !occupy->IsValueSet(); ++i)
        engine.Tick(HeadlessFrame::kSeconds);
    if (!occupy || !occupy->IsValueSet()) {
        Log::Error("Occupy preview: the occupy tables were not read");
        return false;
    }
    // An explicit population is kept as given, even if it is too low for the castles.
    if (!state.population && highestBuilt >= 0) {
        const int needed = PopulationOpening(*occupy, highestBuilt);
        // Only tops up: with 50 needed and 30 shown it adds 20, and a higher stored value stays.
        if (occupy->ShownPopulation() < needed)
            occupy->AddPopulation(needed - occupy->ShownPopulation());
    }
    // One signed shift covers both options: an age of 600 moves the timers by -600 seconds, 300
    // ahead moves them by +300, and both together by -300.
    const int age = state.taxAgeSeconds.value_or(0) - state.taxAheadSeconds.value_or(0);
    if (state.taxAgeSeconds || state.taxAheadSeconds)
        for (int slot = 0; slot < OccupyManager::kCastleSlots; ++slot)
            if (occupy->CastleLevel(slot) > 0) {
                ElapseTimer::Add(CastleTax::TimerName(slot));
                ElapseTimer::AddSeconds(CastleTax::TimerName(slot), -age);
            }
    return true;
}

bool OccupyPreview::Show(Engine& engine, const Request& request) {
    // The occupy scene starts timers as it reads them: on a copy of the player's progress.
    if (!Prefs::IsScratch()) Prefs::OpenScratchCopyOf(DataPaths::DataDir());
    if (!request.language.empty() && !Localization::IsLanguage(request.language)) {
        Log::Error("Occupy preview: there is no language '{}'", request.language);
        return false;
    }
    SceneManager& scenes = engine.Scenes();
    if (!scenes.IsRegistered(OccupySceneBuilder::kName)) RegisterGameScenes(scenes);
    scenes.LoadScene(OccupySceneBuilder::kName);
    engine.Tick(0.0f);
    // After the scene's progress manager has applied the player's own language.
    if (!request.language.empty()) Localization::SetCurrentLanguage(request.language);
    HeadlessFrame::StepFor(engine, kSettleSeconds);
    GameObject* object = GameObject::Find("UI");
    OccupyUIManager* ui = object ? object->GetComponent<OccupyUIManager>() : nullptr;
    if (!ui) {
        Log::Error("Occupy preview: the occupy scene did not come up");
        return false;
    }
    if (request.panel == OCCUPY_UI_PANEL::MAIN) return true;
    // The requested panel is not passed on: the slot alone goes to the manager, and the check
    // below tells whether the panel that opened is the one asked for.
    ui->ToUpgradePanel(request.slot);
    HeadlessFrame::StepFor(engine, kSettleSeconds);
    if (ui->CurrentPanel() != request.panel) {
        Log::Error("Occupy preview: {} was asked for slot {} but {} is shown",
                   ToString(request.panel), request.slot, ToString(ui->CurrentPanel()));
        return false;
    }
    return true;
}

}  // namespace sc
