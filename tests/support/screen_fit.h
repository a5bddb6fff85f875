#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sc {
class GameObject;
}

namespace sc::test {

// A phone's screen in pixels, portrait.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    glm::vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};
inline void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// Phones from 9:16 to 9:21, and the 9:16 pictures' half size.
inline constexpr ScreenCase kPortraitScreens[] = {{"Phone9x16", 1080, 1920},
                                                  {"Phone9x19_5", 1080, 2340},
                                                  {"Phone9x21", 1080, 2520},
                                                  {"HalfSize9x16", 540, 960}};

// What a player sees of a UI tree that does not lie wholly on the screen: every drawn graphic
// (image, label, a button's face) under `root` that is active, enabled and not transparent,
// named by its path below `root` with its rectangle in pixels. Graphics under a RectMask are
// judged by the mask's rectangle, which clips them. `slack` pixels of overhang are allowed;
// the objects named in `overhanging` (a backdrop that rises from under an edge) may run off,
// what lies on them may not.
std::vector<std::string> OffScreenGraphics(GameObject& root, glm::vec2 screen,
                                           const std::vector<std::string>& overhanging = {},
                                           float slack = 1.0f);

// A test failure naming each of them and the screen.
void ExpectOnScreen(GameObject& root, const ScreenCase& screen,
                    const std::vector<std::string>& overhanging = {});

}  // namespace sc::test
