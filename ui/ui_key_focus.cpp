/*
 * Lets the keyboard work the menus by moving a focus among the controls now on screen and pressing
 * the one that has it. The reachable controls are listed afresh at each use, so the focus falls
 * back to a default when its control goes away. Arrows move the focus, a confirm key going down
 * marks a control and its release clicks it, and a mouse press hides the frame. The focused and
 * the pressed control are remembered separately between frames.
 */
#include "ui/ui_key_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "common/panel_switcher.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_tap_reach.h"

namespace sc {

namespace {

bool ConfirmKeyDown() {
    // Alt+Enter belongs to the window (full screen).
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    return Input::GetKeyDown(Key::Space) || (Input::GetKeyDown(Key::Return) && !alt);
}

bool ConfirmKeyUp() {
    // Alt needs no test here: a release does nothing unless a press was recorded.
    return Input::GetKeyUp(Key::Space) || Input::GetKeyUp(Key::Return);
}

glm::vec2 ArrowPressed() {
    // One direction per frame: if two arrows go down together, the first in this order wins.
    if (Input::GetKeyDown(Key::Up)) return {0.0f, 1.0f};
    if (Input::GetKeyDown(Key::Down)) return {0.0f, -1.0f};
    if (Input::GetKeyDown(Key::Left)) return {-1.0f, 0.0f};
    if (Input::GetKeyDown(Key::Right)) return {1.0f, 0.0f};
    return {0.0f, 0.0f};
}

glm::vec2 CentreOf(const Selectable& control) {
    const RectTransform* rect = control.GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Center() : glm::vec2(0.0f);
}

// Only controls that do something when pressed: buttons and switches.
bool Pressable(const Selectable& control) {
    return dynamic_cast<const Button*>(&control) || dynamic_cast<const Toggle*>(&control);
}

void Press(Selectable& control) {
    if (auto* button = dynamic_cast<Button*>(&control)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(&control); toggle && toggle->IsInteractable()) {
        toggle->SetIsOn(!toggle->IsOn());
    }
}

bool Contains(const std::vector<Selectable*>& controls, const Selectable* control) {
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

}  // namespace

std::vector<Selectable*> UIKeyFocus::ControlsUnder(const GameObject& root) const {
    std::vector<Selectable*> controls;
    for (Selectable* control : root.GetComponentsInChildren<Selectable>(false))
        if (Pressable(*control) && control->GetGameObject().ActiveInHierarchy() &&
            UITapReach::TapWouldReach(*control))
            controls.push_back(control);
    // Reading order: top to bottom, then left to right.
    std::stable_sort(controls.begin(), controls.end(), [](Selectable* a, Selectable* b) {
        const glm::vec2 pa = CentreOf(*a), pb = CentreOf(*b);
        if (std::abs(pa.y - pb.y) > 1.0f) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return controls;
}

std::vector<Selectable*> UIKeyFocus::Reachable() const {
    // A dialog is modal: its buttons alone take the keys.
    if (auto* dialog = Engine::Current().FindObjectOfType<NativeDialogPanel>();
        dialog && dialog->IsShowing())
        return ControlsUnder(dialog->GetGameObject());
    // Asked before the current panel, so that while the pause panel is up the controls of the
    // panel behind it get no keys.
    if (GameObject* pause = m_pausePanel.Get(); pause && pause->ActiveInHierarchy())
        return ControlsUnder(*pause);
    const auto* panels = dynamic_cast<const PanelSwitcher*>(m_uiManager.Get());
    if (!panels) return {};
    const MASTER_UI_PANEL current = panels->CurrentPanel();
    // In play the one button climbs: only the lesson card's confirm takes it.
    if (current == MASTER_UI_PANEL::IN_GAME) {
        GameObject* lesson = m_lessonOverlay.Get();
        return lesson && lesson->ActiveInHierarchy() ? ControlsUnder(*lesson)
                                                     : std::vector<Selectable*>{};
    }
    // The enum value serves as the child index, so the panels under this object must stand in the
    // order of MASTER_UI_PANEL; moving one without the other would give the keys to the wrong
    // panel.
    const Transform* panel = GetTransform().GetChild(static_cast<int>(current));
    if (!panel || !panel->GetGameObject().ActiveSelf()) return {};
    return ControlsUnder(panel->GetGameObject());
}

Selectable* UIKeyFocus::PickDefault(const std::vector<Selectable*>& controls) const {
    // The outer loop runs over the names, so the earliest preferred name wins wherever it stands
    // on screen. With no match the first control in reading order is taken, and with no controls
    // the result is null.
    for (const std::string& name : m_preferredNames)
        for (Selectable* control : controls)
            if (control->GetGameObject().Name() == name) return control;
    return controls.empty() ? nullptr : controls.front();
}

Selectable* UIKeyFocus::Focused() {
    const std::vector<Selectable*> controls = Reachable();
    Selectable* focused = m_focused.Get();
    // The focus stays put while its control is reachable. Otherwise a default is picked and
    // remembered, which is null when nothing can be reached.
    if (!Contains(controls, focused)) {
        focused = PickDefault(controls);
        m_focused = focused;
    }
    return focused;
}

// The nearest control whose centre lies in the arrow's direction, straight ahead counting
// more than off to the side.
Selectable* UIKeyFocus::Neighbour(const std::vector<Selectable*>& controls, Selectable& from,
                                  glm::vec2 direction) const {
    const glm::vec2 origin = CentreOf(from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* control : controls) {
        if (control == &from) continue;
        const glm::vec2 d = CentreOf(*control) - origin;
        const float ahead = glm::dot(d, direction);
        // Drops what lies behind or level with the start; the margin of 1 keeps a control in the
        // same row from counting as above or below through rounding.
        if (ahead <= 1.0f) continue;
        const float aside = std::abs(d.x * direction.y - d.y * direction.x);
        // The cross product with a unit direction gives the sideways distance. Pressing Right with
        // controls offset by (100, 80) and (200, 10), the scores are 100 + 160 = 260 and 200 + 20
        // = 220, so the farther but straighter one is chosen.
        const float score = ahead + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best;
}

void UIKeyFocus::Update() {
    if (Input::GetMouseButtonDown(0)) m_bShowFrame = false;
    const glm::vec2 arrow = ArrowPressed();
    const bool confirmDown = ConfirmKeyDown();
    const bool confirmUp = ConfirmKeyUp();
    // With no key used and the frame off there is nothing to work out, so the controls are not
    // searched.
    if (arrow == glm::vec2(0.0f) && !confirmDown && !confirmUp && !m_bShowFrame) {
        ShowFrame(nullptr);
        return;
    }
    Selectable* focused = Focused();
    if (focused && arrow != glm::vec2(0.0f)) {
        // The first arrow shows the frame and moves the focus in one go; with no neighbour that
        // way the focus stays where it is.
        m_bShowFrame = true;
        if (Selectable* next = Neighbour(Reachable(), *focused, arrow)) {
            m_focused = next;
            focused = next;
        }
    }
    if (confirmDown && focused) {
        m_bShowFrame = true;
        PressDown(*focused);
    }
    // Comes after the press, so a key that goes down and up within one frame still clicks.
    if (confirmUp) Release();
    // The focus is looked up again because the click above may have changed the panel or closed a
    // dialog.
    ShowFrame(m_bShowFrame ? Focused() : nullptr);
}

void UIKeyFocus::PressDown(Selectable& control) {
    // The lobby's start starts on the press: a key held from the lobby climbs at once.
    if (const auto* button = dynamic_cast<const Button*>(&control);
        button && button->keyClicksOnPress) {
        // Forgets any earlier press, so that letting go of this key does not click a second
        // control.
        m_pressed = nullptr;
        Press(control);
        return;
    }
    // Kept apart from the focus: if an arrow moves the focus before the key is let go, the release
    // still clicks this control.
    m_pressed = &control;
}

// As a tap: the release presses the control the press landed on, if a tap still reaches it.
void UIKeyFocus::Release() {
    Selectable* pressed = m_pressed.Get();
    // Cleared before the click and even when the control can no longer be reached, so one press
    // gives one click at most.
    m_pressed = nullptr;
    if (pressed && Contains(Reachable(), pressed)) Press(*pressed);
}

void UIKeyFocus::ShowFrame(Selectable* control) {
    GameObject* frame = m_focusFrame.Get();
    if (!frame) return;
    const bool show = control != nullptr;
    if (frame->ActiveSelf() != show) frame->SetActive(show);
    if (!show) return;
    RectTransform* target = control->GetGameObject().GetComponent<RectTransform>();
    RectTransform* rect = frame->GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->ParentRect() : nullptr;
    if (!target || !parent) return;
    const UiRect screen = target->ScreenRect();
    // The control may sit under another parent than the frame, so its corners pass through screen
    // space into the space of the frame's parent.
    const glm::vec2 low = parent->ScreenToLocal(screen.min);
    const glm::vec2 high = parent->ScreenToLocal(screen.max);
    constexpr float kMargin = 14.0f;
    rect->SetAnchoredPosition((low + high) * 0.5f);
    // The margin counts on both sides: a control of 200 by 80 gets a frame of 228 by 108.
    rect->SetSizeDelta(glm::abs(high - low) + glm::vec2(2.0f * kMargin));
}

}  // namespace sc
