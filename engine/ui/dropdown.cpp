/*
 * Keeps a list of options with a chosen index and, while open, shows them as a pop-up list of
 * buttons. A press toggles the list; an item's button sets the value and closes it, and the
 * full-screen blocker's button only closes it. List and blocker are built anew on each opening and
 * destroyed on hiding, so options added while the list is open show up the next time.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sc {

namespace {

// Above every ordinary canvas, like a phone's pop-up list.
constexpr int kListSortingOrder = 30000;

GameObject* MakeUiObject(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform::Of(*object);
    return object;
}

}  // namespace

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    // The first options to arrive select index 0 without firing onValueChanged.
    if (value_ < 0 && !options_.empty()) value_ = 0;
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = -1;
    RefreshShownValue();
}

void Dropdown::SetValue(int value) {
    const int before = value_;
    // Compares after clamping: with three options and index 2 chosen, SetValue(9) lands on 2 again
    // and notifies nobody. The caption is already up to date when listeners run.
    SetValueWithoutNotify(value);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
    // Keeps the index valid for options_, with -1 standing for no options; CaptionString relies on
    // this when it indexes.
    value_ = options_.empty() ? -1 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

std::string Dropdown::CaptionString() const {
    return value_ >= 0 ? options_[static_cast<std::size_t>(value_)] : std::string();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->text = CaptionString();
}

void Dropdown::Pressed(const PointerEventData& /*data*/) {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options_.empty() || !IsInteractable()) return;
    BuildList();
}

void Dropdown::Hide() {
    if (GameObject* list = list_.Get()) Destroy(list);
    if (GameObject* blocker = blocker_.Get()) Destroy(blocker);
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    if (Engine::HasCurrent()) Hide();
}

void Dropdown::Select(int index) {
    // Listeners of onValueChanged run while the list is still open.
    SetValue(index);
    Hide();
}

void Dropdown::BuildList() {
    // A full-screen catcher under the list closes it on a press anywhere else.
    if (Canvas* root = Canvas::RootOf(GetGameObject())) {
        GameObject* blocker = MakeUiObject("Blocker", &root->GetTransform());
        RectTransform::Of(*blocker).Stretch();
        auto& canvas = blocker->AddComponent<Canvas>();
        canvas.overrideSorting = true;
        // One below the list, so items take hits before the blocker does.
        canvas.sortingOrder = kListSortingOrder - 1;
        // Fully transparent, so the screen behind stays visible.
        blocker->AddComponent<Image>().color = glm::vec4(0.0f);
        auto& close = blocker->AddComponent<Button>();
        close.transition = Selectable::Transition::None;
        // The blocker hangs under the root canvas, not under the dropdown, so its callback goes
        // through a handle that may have gone empty.
        close.onClick.Subscribe([self = Handle<Dropdown>(this)] {
            if (Dropdown* d = self.Get()) d->Hide();
        });
        blocker_ = blocker;
    }

    GameObject* list = MakeUiObject("Dropdown List", &GetTransform());
    RectTransform& listRect = RectTransform::Of(*list);
    // Anchored to the dropdown's bottom edge across its full width, with the pivot on top, so the
    // list hangs below; a width delta of 0 means the same width as the dropdown.
    listRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    listRect.SetPivot({0.5f, 1.0f});
    listRect.SetSizeDelta({0.0f, itemHeight * static_cast<float>(options_.size())});
    listRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& canvas = list->AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kListSortingOrder;
    list->AddComponent<Image>().color = glm::vec4(1.0f);

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject* item = MakeUiObject("Item " + std::to_string(i), &list->GetTransform());
        RectTransform& r = RectTransform::Of(*item);
        r.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        r.SetPivot({0.5f, 1.0f});
        r.SetSizeDelta({0.0f, itemHeight});
        // Items stack downwards from the list's top edge: with itemHeight 40, item 2 sits at -80.
        r.SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        const bool chosen = static_cast<int>(i) == value_;
        item->AddComponent<Image>().color =
            chosen ? glm::vec4(0.85f, 0.9f, 1.0f, 1.0f) : glm::vec4(1.0f);
        auto& button = item->AddComponent<Button>();
        button.onClick.Subscribe([self = Handle<Dropdown>(this), index = static_cast<int>(i)] {
            if (Dropdown* d = self.Get()) d->Select(index);
        });
        GameObject* label = MakeUiObject("Item Label", &item->GetTransform());
        RectTransform::Of(*label).Stretch();
        auto& text = label->AddComponent<Text>(options_[i]);
        text.color = glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        if (Text* caption = captionText.Get()) text.fontSize = caption->fontSize;
    }
    list_ = list;
}

}  // namespace sc
