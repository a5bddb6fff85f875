#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Button;
class GameObject;
class Image;
class ServicesKit;
class Text;

// The window's stand-in for a rewarded video: while the kit plays an interactive video it
// covers every panel with a dark screen, a moving picture, the seconds left and a close
// button. Closing early answers Skip; the countdown reaching zero answers Complete. It runs on
// real time, since the game is often paused (time scale 0) while a video plays. It sits on a
// root canvas that survives scene loads; a copy brought by a reload of the master scene
// destroys itself.
class AdOverlay : public Component {
  public:
    // Set by the builder: the screen shown during a video, and its parts.
    Handle<GameObject> m_screen;
    Handle<Text> m_textCountdown;
    Handle<Image> m_countdownRing;
    Handle<GameObject> m_pulse;
    std::vector<Handle<GameObject>> m_bars;
    Handle<Button> m_buttonClose;

    bool IsShown() const { return m_bShown; }
    // The player closes the video before its end.
    void CloseEarly();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Show();
    void Hide();
    void Refresh(float secondsLeft);
    void Animate(double seconds);

    ServicesKit* m_kit = nullptr;
    std::uint64_t m_iStartedToken = 0;
    bool m_bSubscribed = false;
    bool m_bDuplicate = false;
    bool m_bShown = false;
};

}  // namespace sc
