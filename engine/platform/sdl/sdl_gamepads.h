#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace sc {

class InputSystem;

// Game controllers through SDL's game controller API, plugged in before the start or while
// playing. The game has one button: any face button (A, B, X, Y) or a trigger pressed on any
// pad holds it, reported as the Space key, which is held while at least one of them is;
// Start is the Escape key (pause). A pad pulled out lets go of what it held.
class SdlGamepads {
  public:
    explicit SdlGamepads(InputSystem& input);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a controller's (and has been handled).
    bool Handle(const SDL_Event& event);

    int Count() const { return static_cast<int>(pads_.size()); }
    // The pad pressed last (else the one plugged in last): where vibration goes.
    _SDL_GameController* Active() const;

    // A trigger counts as pressed past this much of its travel and as let go below the
    // second figure, so a trigger resting half-way does not flicker.
    static constexpr float kTriggerPress = 0.5f;
    static constexpr float kTriggerRelease = 0.3f;

  private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t id = -1;    // SDL's instance id
        std::uint32_t held = 0;  // one-button controls held, a bit each
    };

    void Open(int deviceIndex);
    void Close(std::int32_t id);
    Pad* Find(std::int32_t id);
    void SetHeld(Pad& pad, int control, bool held);
    int HeldCount() const;
    void OnButton(std::int32_t id, int button, bool pressed);
    void OnAxis(std::int32_t id, int axis, int value);

    InputSystem& input_;
    std::vector<Pad> pads_;
    std::int32_t active_ = -1;
    bool inited_ = false;
};

}  // namespace sc
