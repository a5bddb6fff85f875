#pragma once

#include <string>
#include <string_view>

namespace sc {

// Keyboard keys the game and its tools read. The platform feed maps its own codes onto these.
enum class Key {
    Unknown,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Lower-case names: "space", "return", "escape", "left", "a", "0", "f1", ...
std::string KeyName(Key key);
// Key::Unknown for a name that is not a key; case does not matter.
Key KeyFromName(std::string_view name);

}  // namespace sc
