#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object_template.h"

namespace sc {

class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;

// Building blocks of the master scene's screens: panels with their canvas groups, labels,
// pictures and buttons laid out in canvas units of the 1080 x 1920 reference layout, and the
// collect effect's flying token.
namespace UiTemplates {

inline constexpr glm::vec4 kPanelShade{0.05f, 0.06f, 0.12f, 0.72f};
inline constexpr glm::vec4 kButtonColor{0.96f, 0.72f, 0.20f, 1.0f};
inline constexpr glm::vec4 kVideoButtonColor{0.36f, 0.78f, 0.36f, 1.0f};
// The button that declines or steps back: "No thanks", close, back, cancel.
inline constexpr glm::vec4 kQuietButtonColor{0.55f, 0.58f, 0.66f, 1.0f};
inline constexpr glm::vec4 kTextColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kCoinColor{1.0f, 0.84f, 0.22f, 1.0f};

// A root canvas over the screen that keeps the whole reference layout on every aspect: a
// taller phone adds canvas height, a wider window width, so what hangs from an edge follows it.
Canvas& ScreenCanvas(GameObject& object, int sortingOrder = 0);
// An object filling its parent, with a canvas group.
GameObject* Panel(Transform& parent, const std::string& name);
// A rectangle centred at `position` (from the parent's centre) of `size`.
GameObject* Box(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size);
Image& Picture(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
               glm::vec4 color);
// A label translated from `key` (kept on the text so a language change re-translates it);
// an empty key shows `text` as it is.
Text& Label(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
            const std::string& key, float fontSize, const std::string& text = {});
// A rounded button with a translated label (`ButtonChildren::kLabel`).
Button& MakeButton(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   const std::string& key, glm::vec4 color, std::function<void()> onClick);

// The collect effect's token: a coin-sized UI image with a UICollectToken.
ObjectTemplate CollectToken();

}  // namespace UiTemplates

}  // namespace sc
