#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_rect.h"

namespace sc {

class GameObject;
class RectTransform;
class Selectable;

// On the root of the master scene's panels: the one button everywhere. Space, Enter and a
// pad's face button press the focused control of whatever waits for a tap (a dialog, the
// pause card, the shown panel, the lesson card during play); the arrow keys and the D-pad walk
// the focus between the controls a tap could reach now, and a frame shows it once a key was
// used. A press lands as a tap does: on the key's release over a control still reachable,
// except the lobby's start, which starts on the press so that a held key climbs at once.
class UIKeyFocus : public Component {
  public:
    // The panel controller ("UI"), a PanelSwitcher; the panels are this object's children.
    Handle<Component> m_uiManager;
    // The pause card's root and the play screen's lesson overlay: their controls take the keys
    // over the panel's while they are shown.
    Handle<GameObject> m_pausePanel;
    Handle<GameObject> m_lessonOverlay;
    // The frame drawn around the focused control; its parent spans the screen.
    Handle<GameObject> m_focusFrame;
    // Controls that take the focus first when their panel comes up, in order.
    std::vector<std::string> m_preferredNames{
        "StartButton",      "ConfirmButton",     "ResumeButton", "ClaimButton",
        "WatchVideoButton", "BackToLobbyButton", "CloseButton",  "BackButton"};

    void Update() override;

    // What the keys would press now; null when nothing waits for a tap.
    Selectable* Focused();
    // The controls a tap could reach now, where the keys act.
    std::vector<Selectable*> Reachable() const;

  private:
    std::vector<Selectable*> ControlsUnder(const GameObject& root) const;
    Selectable* PickDefault(const std::vector<Selectable*>& controls) const;
    Selectable* Neighbour(const std::vector<Selectable*>& controls, Selectable& from,
                          glm::vec2 direction) const;
    void PressDown(Selectable& control);
    void Release();
    void ShowFrame(Selectable* control);

    Handle<Selectable> m_focused;
    Handle<Selectable> m_pressed;
    bool m_bShowFrame = false;
};

}  // namespace sc
