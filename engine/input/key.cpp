/*
 * Maps Key values to lower-case text and back through one table indexed by the enum's integer
 * value. KeyName reads its entry directly, while KeyFromName folds case, replaces two aliases and
 * searches the same table, so a name entered once serves both directions.
 */
#include "engine/input/key.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace sc {

namespace {

constexpr int kKeyCount = static_cast<int>(Key::Count);

// Every enumerator before Count needs an entry: one left out would keep an empty string, which
// KeyFromName would then match for an empty name.
const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n{};
        n[static_cast<int>(Key::Unknown)] = "unknown";
        n[static_cast<int>(Key::Space)] = "space";
        n[static_cast<int>(Key::Return)] = "return";
        n[static_cast<int>(Key::Escape)] = "escape";
        n[static_cast<int>(Key::Backspace)] = "backspace";
        n[static_cast<int>(Key::Tab)] = "tab";
        n[static_cast<int>(Key::Delete)] = "delete";
        n[static_cast<int>(Key::Left)] = "left";
        n[static_cast<int>(Key::Right)] = "right";
        n[static_cast<int>(Key::Up)] = "up";
        n[static_cast<int>(Key::Down)] = "down";
        n[static_cast<int>(Key::LeftShift)] = "leftshift";
        n[static_cast<int>(Key::RightShift)] = "rightshift";
        n[static_cast<int>(Key::LeftControl)] = "leftcontrol";
        n[static_cast<int>(Key::RightControl)] = "rightcontrol";
        n[static_cast<int>(Key::LeftAlt)] = "leftalt";
        n[static_cast<int>(Key::RightAlt)] = "rightalt";
        // Relies on A to Z being consecutive in the enum: i = 2 fills the slot of C with "c". The
        // digits and function keys below depend on their order likewise.
        for (int i = 0; i < 26; ++i)
            n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('a' + i));
        for (int i = 0; i < 10; ++i)
            n[static_cast<int>(Key::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
        // Built by insert rather than operator+, which trips a false -Wrestrict in g++ 12 -O2.
        for (int i = 0; i < 12; ++i) {
            // i = 0 gives "1" and then "f1"; i = 11 gives "f12".
            std::string& name = n[static_cast<int>(Key::F1) + i];
            name = std::to_string(i + 1);
            name.insert(name.begin(), 'f');
        }
        return n;
    }();
    return names;
}

}  // namespace

std::string KeyName(Key key) {
    const int index = static_cast<int>(key);
    // Also covers Key::Count, whose value is one past the last slot.
    if (index < 0 || index >= kKeyCount) return "unknown";
    return Names()[index];
}

Key KeyFromName(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which non-ASCII bytes can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Aliases work one way: "Enter" parses as Key::Return, but KeyName still gives "return".
    if (lower == "enter") lower = "return";
    if (lower == "esc") lower = "escape";
    const auto& names = Names();
    for (int i = 1; i < kKeyCount; ++i)
        if (names[i] == lower) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace sc
