#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;
class Image;
class ServicesKit;
class Text;

// While a rewarded video is being fetched or played, a shade over every panel takes the
// pointer and a card says what is happening: no button under it can be pressed twice or
// left behind meanwhile, whichever panel asked for the video. While the window's video
// stand-in shows an interactive video it gives way to it. It sits on a root
// canvas that survives scene loads; a copy brought by a reload of the master scene destroys
// itself.
class UIVideoWait : public Component {
  public:
    static constexpr const char* kLoadingKey = "UIVideoLoading";
    static constexpr const char* kPlayingKey = "UIVideoPlaying";

    // Set by the builder.
    Handle<GameObject> m_screen;
    Handle<Text> m_label;
    // A ring that fills round and round while the player waits.
    Handle<Image> m_ring;

    bool IsShown() const { return m_bShown; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Show(bool bShow);
    void SetLabel(const char* key);

    ServicesKit* m_kit = nullptr;
    bool m_bDuplicate = false;
    bool m_bShown = false;
};

}  // namespace sc
