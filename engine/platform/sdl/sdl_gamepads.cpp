/*
 * Turns SDL controller events into key events on the input system's queue. Handle sorts the
 * events: device events open and close pads, while button and trigger events find their pad by
 * instance id. Face buttons and triggers meet in SetHeld, which merges the held bits of all pads
 * into one Space key; Start and the D-pad are queued directly. Presses also move active_, which
 * decides the pad that Active returns.
 */
#include "engine/platform/sdl/sdl_gamepads.h"

#include <algorithm>
#include <bit>

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_system.h"

namespace sc {

namespace {

// Bits of Pad::held.
constexpr int kLeftTriggerBit = SDL_CONTROLLER_BUTTON_MAX;
// The triggers are axes in SDL, so they take the two bits after its last button. All of these must
// stay below 32 to fit in Pad::held.
constexpr int kRightTriggerBit = SDL_CONTROLLER_BUTTON_MAX + 1;

bool IsFaceButton(int button) {
    return button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B ||
           button == SDL_CONTROLLER_BUTTON_X || button == SDL_CONTROLLER_BUTTON_Y;
}

// The D-pad walks menus as the arrow keys do.
Key DpadKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

std::uint32_t Bit(int control) {
    return std::uint32_t{1} << control;
}

}  // namespace

SdlGamepads::SdlGamepads(InputSystem& input) : input_(input) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info("No game controllers: {}", SDL_GetError());
        return;
    }
    // Set only after a successful start, so the destructor does not quit a subsystem that this
    // object never started.
    inited_ = true;
    // Pads already plugged in arrive as "device added" events on the first poll.
}

SdlGamepads::~SdlGamepads() {
    // The controllers must be closed while the subsystem still runs.
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* SdlGamepads::Active() const {
    for (const Pad& pad : pads_)
        if (pad.id == active_) return pad.controller;
    // Reached when active_ matches no open pad; the newest pad is last in the vector.
    return pads_.empty() ? nullptr : pads_.back().controller;
}

// The pointer goes into pads_, so it holds only until a pad is added or removed.
SdlGamepads::Pad* SdlGamepads::Find(std::int32_t id) {
    for (Pad& pad : pads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

void SdlGamepads::Open(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device reported twice keeps its first entry, with the controls it holds.
    if (Find(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warn("Game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info("Game controller connected: {}", name ? name : "unnamed");
    pads_.push_back(Pad{controller, id, 0});
    active_ = id;
}

void SdlGamepads::Close(std::int32_t id) {
    Pad* pad = Find(id);
    if (!pad) return;
    // Released while the pad is still in the list, so that Space gets its KeyUp if this pad was
    // the last one holding it. Controls that are not held return at once from SetHeld.
    for (int control = 0; control <= kRightTriggerBit; ++control) SetHeld(*pad, control, false);
    Log::Info("Game controller disconnected");
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    // Compares the id that was passed in, since after the erase the pad pointer no longer refers
    // to the closed pad.
    if (active_ == id) active_ = pads_.empty() ? -1 : pads_.back().id;
}

int SdlGamepads::HeldCount() const {
    int count = 0;
    for (const Pad& pad : pads_) count += std::popcount(pad.held);
    return count;
}

// Queues a key event only when the count over all pads leaves or reaches zero. Press A, then a
// trigger: the count goes 0, 1, 2 and only the first step sends KeyDown. Let go of A, then the
// trigger: 2, 1, 0 and only the last step sends KeyUp.
void SdlGamepads::SetHeld(Pad& pad, int control, bool held) {
    if (((pad.held & Bit(control)) != 0) == held) return;
    const int before = HeldCount();
    pad.held = held ? pad.held | Bit(control) : pad.held & ~Bit(control);
    const int after = HeldCount();
    if (before == 0 && after > 0) input_.QueueEvent(InputEvent::KeyDown(Key::Space));
    if (before > 0 && after == 0) input_.QueueEvent(InputEvent::KeyUp(Key::Space));
}

void SdlGamepads::OnButton(std::int32_t id, int button, bool pressed) {
    Pad* pad = Find(id);
    if (!pad) return;
    if (pressed) active_ = id;
    if (IsFaceButton(button)) {
        SetHeld(*pad, button, pressed);
    } else if (button == SDL_CONTROLLER_BUTTON_START) {
        input_.QueueEvent(pressed ? InputEvent::KeyDown(Key::Escape)
                                  : InputEvent::KeyUp(Key::Escape));
    } else if (const Key arrow = DpadKey(button); arrow != Key::Unknown) {
        input_.QueueEvent(pressed ? InputEvent::KeyDown(arrow) : InputEvent::KeyUp(arrow));
    }
}

void SdlGamepads::OnAxis(std::int32_t id, int axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
    Pad* pad = Find(id);
    if (!pad) return;
    const int bit = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kLeftTriggerBit : kRightTriggerBit;
    const float travel = static_cast<float>(value) / SDL_JOYSTICK_AXIS_MAX;
    const bool wasHeld = (pad->held & Bit(bit)) != 0;
    // With a full travel of 32767, a trigger presses from 16384 and lets go from 9830 down; values
    // in between keep the state it had. Only the press makes the pad active.
    if (!wasHeld && travel > kTriggerPress) {
        active_ = id;
        SetHeld(*pad, bit, true);
    } else if (wasHeld && travel < kTriggerRelease) {
        SetHeld(*pad, bit, false);
    }
}

bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, SDL's "which" is a device index; in the removal, button and
            // axis events it is the instance id that pads are stored under.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            OnAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
            return true;
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_JOYAXISMOTION:
        case SDL_JOYBALLMOTION:
        case SDL_JOYHATMOTION:
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            return true;  // the controller events above carry what the game uses
        default:
            return false;
    }
}

}  // namespace sc
