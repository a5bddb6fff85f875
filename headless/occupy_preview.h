#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/game_types.h"

namespace sc {

class Engine;

// Sets up an occupy state in the stores and brings up the occupy map or one of its panels the
// way a player would reach it, so that a picture can be taken without one: the screenshot
// command's occupy options use it.
class OccupyPreview {
  public:
    struct State {
        std::optional<int> coins;
        // Castle and land levels per slot, from slot 0; missing slots keep what is stored.
        std::vector<int> castleLevels;
        std::vector<int> landLevels;
        // Population experience; with castle levels and no population, just enough to open
        // every slot that has a castle.
        std::optional<int> population;
        // Seconds of tax accrued on every built castle.
        std::optional<int> taxAgeSeconds;
        // Every built castle's tax timer starts this far in the future, as after a clock that
        // was set ahead when it started.
        std::optional<int> taxAheadSeconds;
    };
    struct Request {
        OCCUPY_UI_PANEL panel = OCCUPY_UI_PANEL::MAIN;
        int slot = 0;
        std::string language;
    };

    static std::optional<OCCUPY_UI_PANEL> PanelNamed(std::string_view name);
    static std::string KnownPanels();
    // "3,1,0,0,0" into levels; none (with the reason) for a malformed list.
    static std::optional<std::vector<int>> ParseLevels(const std::string& text, int lowest,
                                                       int highest, std::string& why);
    // The land levels a preview may store: from the first to far past any table's last.
    static constexpr int kMostLandLevel = 99;

    // Writes the state to scratch stores (a copy of the data folder's, unless scratch stores are
    // open already: the player's own are never written) and returns once the occupy state
    // has read it and its tables are attached.
    static bool WriteState(Engine& engine, const State& state);
    // Loads "Occupy" on scratch stores as above, settles the map and opens the panel asked for.
    // False (logged) when the scene did not come up or the panel did not open.
    static bool Show(Engine& engine, const Request& request);
};

}  // namespace sc
