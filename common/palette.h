#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The colours more than one part of the game paints with. A colour used in one file only stays
// in that file.
namespace sc::Palette {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The dark plate behind every gauge: the fever bar, the revive timer, the castle meter, a badge.
constexpr glm::vec4 kGaugeBackColor{0.1f, 0.1f, 0.14f, 0.8f};
// The fever bar's fill: red while the bar fills, blue while a fever burns it down.
constexpr glm::vec4 kFeverFillColor{255.0f / 255.0f, 73.0f / 255.0f, 65.0f / 255.0f, 1.0f};
constexpr glm::vec4 kFeverBurnColor{50.0f / 255.0f, 72.0f / 255.0f, 245.0f / 255.0f, 1.0f};
// The paper of cards and notes on the panels and the occupy map.
constexpr glm::vec4 kCardColor{0.97f, 0.94f, 0.86f, 1.0f};
// The knight's bare armour; enamelled skins keep some of its sheen.
constexpr glm::vec3 kSteelColor{0.8f, 0.84f, 0.9f};

}  // namespace sc::Palette
