#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class CanvasGroup;

// Pauses play when the player presses Escape or the window loses the focus: game time stands
// still and a small panel offers to resume, to switch the sound, or to leave for the lobby.
// Only play can be paused; Escape again (or the resume button) goes on where it stopped.
class UIPausePanel : public Component {
  public:
    // The panel shown while paused (inactive otherwise); this component sits on its holder,
    // which stays active so that it hears the key.
    Handle<CanvasGroup> m_panel;
    // The panel controller (a PanelSwitcher) and the run controller (a RunController).
    Handle<Component> m_uiManager;
    Handle<Component> m_masterManager;

    void Update() override;
    void OnDisable() override;

    bool IsPaused() const { return m_bPaused; }
    void Pause();
    void Resume();
    // Resumes and sends the run back to the lobby, as the game-over panel's button does.
    void ToLobby();

  private:
    bool CanPause() const;
    void ShowPanel(bool bShow);
    void CoverInset(bool bPausing);

    bool m_bPaused = false;
    bool m_bWasFocused = true;
    // Whether a panel already covered the inset view of the enemy when the pause began.
    bool m_bInsetWasCovered = false;
};

}  // namespace sc
