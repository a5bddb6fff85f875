#pragma once

#include <optional>
#include <string>

#include "common/game_types.h"

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Text;

// The card over the editor's preview when the previewed run ends: the knight cleared the
// level, or what killed him and on which floor. Its buttons play the level again or go back
// to editing (wired by the scene). The words are made again when the language changes.
class MapToolPreviewResult : public Component {
  public:
    struct Outcome {
        bool bCleared = false;
        // The localization key of what killed the knight ("MapToolCauseArrow", ...).
        std::string causeKey;
        // The designer's floor number (1 for the lowest), 0 when not known.
        int iFloor = 0;
    };

    // Set in the scene.
    Handle<Text> m_title;
    Handle<Text> m_detail;

    void Awake() override;

    void Show(const Outcome& outcome);
    void Hide();
    bool IsShown() const;
    const Outcome& ShownOutcome() const { return m_outcome; }

    // How the run in the preview ended, read off the scene as it stands: for a death, the
    // shot of `shotBy` when a shot struck the knight's body, or else the trap at his height,
    // and the floor he was on.
    static Outcome Read(bool bCleared, std::optional<ENEMY_CATEGORY> shotBy);

  private:
    void Compose();

    Outcome m_outcome;
};

}  // namespace sc
