#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/game_types.h"

namespace sc {

class Engine;

// Shows one panel of the master scene the way the game brings it up (through the panel
// controller and its show effect), so that a picture of it can be taken without a player:
// the screenshot command's --panel and the picture tests use it.
class PanelPreview {
  public:
    struct Request {
        MASTER_UI_PANEL panel = MASTER_UI_PANEL::MAIN_LOBBY;
        // The clear panel's amount; 0 takes what the running stage would pay.
        int reward = 0;
        // A column of the localization table; empty keeps the player's language.
        std::string language;
    };

    // The panel called `name` ("MAIN_LOBBY", "CLEAR", ...; case-insensitive), or none.
    static std::optional<MASTER_UI_PANEL> PanelNamed(std::string_view name);
    // Every panel name, comma separated, for messages.
    static std::string KnownPanels();
    // Every language name, comma separated, for messages.
    static std::string KnownLanguages();

    // Loads the master scene on the stored stage (or `stage` when above 0), settles the lobby,
    // then shows the panel. False (with a log line) when the scene did not come up or the
    // panel cannot be shown on this stage.
    static bool ShowOnLobby(Engine& engine, int stage, const Request& request);
    // Shows the panel on the master scene that is already running (after a stage preview).
    static bool Show(Engine& engine, const Request& request);
    // Switches the texts to another language; false (logged) for a name the table lacks.
    static bool UseLanguage(const std::string& language);
};

}  // namespace sc
