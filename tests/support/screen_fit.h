#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sc {
class GameObject;
}

namespace sc::test {

// What a player sees of a UI tree that does not lie wholly on the screen: every drawn graphic
// (image, label, a button's face) under `root` that is active, enabled and not transparent,
// named by its path below `root` with its rectangle in pixels. Graphics under a RectMask are
// judged by the mask's rectangle, which clips them. `slack` pixels of overhang are allowed.
std::vector<std::string> OffScreenGraphics(GameObject& root, glm::vec2 screen, float slack = 1.0f);

}  // namespace sc::test
