#pragma once

namespace sc {

class Engine;
class Player;

// Brings a stage up the way the game does (the master scene, its level, the start of play)
// and plays a short scripted climb on it, so that a picture of play can be taken without a
// player: the screenshot command's "Stage" scene and the picture tests use it.
class StagePreview {
  public:
    struct Script {
        int stage = 1;
        // Seconds the button is held after the knight is ready (climbing, shield lowered),
        // then let go: the knight stands on the ladder with the shield raised.
        float climbSeconds = 1.5f;
        // Seconds stood with the shield raised before the picture.
        float guardSeconds = 0.6f;
        // False keeps the button held to the picture: the knight caught mid-climb.
        bool letGo = true;
        // At or above 0: play this many seconds of game time from the start of play instead,
        // and take the picture then (slow motion counts slower, a pause not at all).
        float playSeconds = -1.0f;
        // With playSeconds: the guarding bot (climbs, raises the shield while a shot flies
        // close) instead of the climb-and-guard script above.
        bool bot = true;
        // With bot: guard only until the first kill, then climb on without guarding (the knight
        // dies after a kill, which brings the revive offer).
        bool guardUntilFirstKill = false;
        // With bot: the careful player bot (headless/player_bot) instead of the guarding one.
        bool carefulPlayer = false;
    };

    // False (with a log line) when the master scene or the level did not come up.
    static bool Play(Engine& engine, const Script& script);
    // The knight of the running stage, or null.
    static Player* Knight();
    // Seconds of game time since play started in the last Play.
    static double PlayedSeconds();

  private:
    static bool PlayFor(Engine& engine, float seconds);
};

}  // namespace sc
