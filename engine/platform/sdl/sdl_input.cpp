/*
 * Translates SDL mouse, touch and keyboard events into events on the input system's queue, with
 * positions in drawable pixels. A key press can take two routes: editing keys go straight to the
 * focused InputField, and keys with a Key value are also queued. Handle() returns true for the
 * input events it drops as well, so true means "claimed" rather than "queued". It does not call
 * SyncTextInput(), which has to be run separately to follow focus changes.
 */
#include "engine/platform/sdl/sdl_input.h"

#include <SDL.h>
#include <glm/common.hpp>

#include "engine/input/input_system.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/ui/input_field.h"

namespace sc {

namespace {

// The order differs from SDL's, where the middle button comes before the right one. Handle() drops
// buttons that map to -1.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Keeps the low 31 bits so SDL's 64-bit id fits a non-negative int: 0x100000005 becomes 5.
int FingerId(SDL_FingerID finger) {
    return static_cast<int>(finger & 0x7fffffff);
}

}  // namespace

// Letters, digits and F1-F12 are mapped by offset, so SDLK_c becomes Key::A + 2. This needs the
// Key enum to keep each of these groups contiguous and in SDL's order; inserting a value inside a
// group would shift the keys after it.
Key SdlInput::KeyFromSdl(int keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (keycode - SDLK_F1));
    switch (keycode) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::Unknown;
    }
}

// Works only while a field has focus. Home and End are handled here but have no case in
// KeyFromSdl(), so they reach the field and never the queue.
void SdlInput::SendEditingKey(int keycode) {
    InputField* field = InputField::Focused();
    if (!field) return;
    switch (keycode) {
        case SDLK_BACKSPACE:
            field->OnKey(InputField::Key::Backspace);
            break;
        case SDLK_DELETE:
            field->OnKey(InputField::Key::Delete);
            break;
        case SDLK_LEFT:
            field->OnKey(InputField::Key::Left);
            break;
        case SDLK_RIGHT:
            field->OnKey(InputField::Key::Right);
            break;
        case SDLK_HOME:
            field->OnKey(InputField::Key::Home);
            break;
        case SDLK_END:
            field->OnKey(InputField::Key::End);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            field->OnKey(InputField::Key::Enter);
            break;
        case SDLK_ESCAPE:
            field->OnKey(InputField::Key::Escape);
            break;
        default:
            break;
    }
}

void SdlInput::SyncTextInput() {
    const bool wanted = InputField::Focused() != nullptr;
    // Compares the wish with SDL's actual state, so repeated calls start or stop text input only
    // on a change.
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (wanted)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Mouse positions come in window units from the top-left, and a high-density display has more
// pixels than units. With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200,
// 1100).
glm::vec2 SdlInput::FromWindowPoint(int x, int y) const {
    // The floor of 1 avoids dividing by zero when the window reports an empty size.
    const glm::vec2 window = glm::max(glm::vec2(window_.WindowSize()), glm::vec2(1.0f));
    const glm::vec2 drawable = glm::vec2(window_.DrawableSize());
    const glm::vec2 scale = drawable / window;
    return {static_cast<float>(x) * scale.x, drawable.y - static_cast<float>(y) * scale.y};
}

// SDL gives touches as fractions of the window from the top-left, so no window size is needed:
// (0.25, 0.1) on 1600x1200 becomes (400, 1080).
glm::vec2 SdlInput::FromTouch(float x, float y) const {
    const glm::vec2 drawable = glm::vec2(window_.DrawableSize());
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = MouseButton(e.button.button);
            if (button < 0) return true;
            const glm::vec2 at = FromWindowPoint(e.button.x, e.button.y);
            input_.QueueEvent(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::PointerDown(button, at)
                                                            : InputEvent::PointerUp(button, at));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.QueueEvent(InputEvent::PointerMove(FromWindowPoint(e.motion.x, e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            input_.QueueEvent(InputEvent::TouchBegin(FingerId(e.tfinger.fingerId),
                                                     FromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_FINGERMOTION:
            input_.QueueEvent(InputEvent::TouchMove(FingerId(e.tfinger.fingerId),
                                                    FromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_FINGERUP:
            input_.QueueEvent(InputEvent::TouchEnd(FingerId(e.tfinger.fingerId),
                                                   FromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // This comes before the repeat check on purpose: holding Backspace must keep sending
            // it to the field, while the queue gets one key down per hold.
            if (e.type == SDL_KEYDOWN) SendEditingKey(e.key.keysym.sym);
            if (e.key.repeat) return true;
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown) return true;
            input_.QueueEvent(e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key)
                                                    : InputEvent::KeyUp(key));
            return true;
        }
        case SDL_TEXTINPUT:
            // Typed characters arrive here as UTF-8, apart from the key events of the same press.
            // Without a focused field the text is discarded.
            if (InputField* field = InputField::Focused()) field->OnTextInput(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace sc
