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
    };

    // False (with a log line) when the master scene or the level did not come up.
    static bool Play(Engine& engine, const Script& script);
    // The knight of the running stage, or null.
    static Player* Knight();
};

}  // namespace sc
