#include "scenes/ui_templates.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "occupy/ui_collect_token.h"

namespace sc::UiTemplates {

namespace {
constexpr glm::vec2 kTokenSize{64.0f, 64.0f};
constexpr float kMinFontSize = 20.0f;
constexpr float kMinFontShare = 0.4f;
// A button's label keeps this share of the button's height clear on each side, off the
// rounded ends.
constexpr float kButtonSideRoom = 0.2f;
// And this share clear above and below, so that a label on two lines does not run from the
// button's top edge to its bottom one.
constexpr float kButtonTopRoom = 0.1f;
}  // namespace

Canvas& ScreenCanvas(GameObject& object, int sortingOrder) {
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.screenMatchMode = Canvas::ScreenMatchMode::Expand;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

GameObject* Panel(Transform& parent, const std::string& name) {
    GameObject* panel = GameObject::Create(name, &parent);
    RectTransform::Of(*panel).Stretch();
    panel->AddComponent<CanvasGroup>();
    return panel;
}

GameObject* Box(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
    GameObject* box = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*box);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return box;
}

Image& Picture(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
               glm::vec4 color) {
    Image& image = Box(parent, name, position, size)->AddComponent<Image>();
    image.color = color;
    return image;
}

Text& Label(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
            const std::string& key, float fontSize, const std::string& text) {
    Text& label = Box(parent, name, position, size)->AddComponent<Text>();
    label.localizationKey = key;
    // A key wins over the text: when both are given, the text is ignored.
    label.text = key.empty() ? text : Localization::Translate(key);
    label.fontSize = fontSize;
    label.color = kTextColor;
    label.bold = true;
    // Translations run up to 1.6 times the English length: a label shrinks to fit its box.
    label.resizeTextForBestFit = true;
    // The floor is 40% of the font size but at least 20: size 80 may shrink to 32, size 40 to 20
    // rather than 16.
    label.resizeTextMinSize = std::max(kMinFontSize, fontSize * kMinFontShare);
    return label;
}

Button& MakeButton(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   const std::string& key, glm::vec4 color, std::function<void()> onClick) {
    GameObject* object = Box(parent, name, position, size);
    Image& image = object->AddComponent<Image>();
    image.shape = Image::Shape::RoundedRect;
    image.color = color;
    Button& button = object->AddComponent<Button>();
    button.targetGraphic = Handle<Graphic>(&image);
    button.onClick.Subscribe(std::move(onClick));
    const glm::vec2 labelBox{std::max(0.0f, size.x - 2.0f * kButtonSideRoom * size.y),
                             size.y * (1.0f - 2.0f * kButtonTopRoom)};
    Label(object->GetTransform(), name + "Label", {0.0f, 0.0f}, labelBox, key, size.y * 0.4f);
    return button;
}

ObjectTemplate CollectToken() {
    return ObjectTemplate("CollectToken", [](Transform* parent) {
        GameObject* token = GameObject::Create("CollectToken", parent);
        RectTransform::Of(*token).SetSizeDelta(kTokenSize);
        Image& image = token->AddComponent<Image>();
        // The collect effect gives each token the picture of its kind.
        image.shape = Image::Shape::Circle;
        image.color = {1.0f, 1.0f, 1.0f, 1.0f};
        image.raycastTarget = false;
        token->AddComponent<UICollectToken>();
        return token;
    });
}

}  // namespace sc::UiTemplates
