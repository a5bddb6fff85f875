/*
 * Builds four screen-wide canvases in code: the wait for a rewarded video, the alert and rating
 * dialogs, the ad picture and the save strip. Each builder creates a scene root with its own
 * sorting order, adds the component that drives it, hangs pictures, labels and buttons below, and
 * stores pointers to them in that component's fields. What gets shown and hidden ends up inactive,
 * while the root with the component stays active. BuildServicesOverlays runs all four builders
 * inside one BuildScope; the single builders open none.
 */
#include "scenes/overlay_builders.h"

#include <string>

#include "common/child_slots.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ui_templates.h"
#include "ui/ad_overlay.h"
#include "ui/native_dialog_panel.h"
#include "ui/ui_localizer.h"
#include "ui/ui_save_banner.h"
#include "ui/ui_video_wait.h"

namespace sc::OverlayBuilders {

namespace {

using UiTemplates::Label;
using UiTemplates::MakeButton;
using UiTemplates::Picture;

// The key shared by DefineStarSprite and the rating row, which refers to the sprite by name only.
constexpr const char* kStarSprite = "dialog_star";
constexpr glm::vec4 kAdBackdrop{0.02f, 0.02f, 0.05f, 0.94f};
constexpr glm::vec4 kAdFrame{0.12f, 0.14f, 0.24f, 1.0f};
constexpr glm::vec4 kAdPulse{0.3f, 0.5f, 0.95f, 0.45f};
// Serves as the disc behind a fill ring and also as the hole of the ad countdown, so the unfilled
// part and the middle there look like one surface.
constexpr glm::vec4 kRingBack{0.1f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 kDialogShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kDialogWindow{0.15f, 0.16f, 0.22f, 0.98f};
constexpr glm::vec2 kDialogButton{600.0f, 120.0f};
// Seven bars 90 apart span 540 between the outer centres, 600 with the bar width, which fits the
// 800 wide frame.
constexpr int kBarCount = 7;
constexpr float kBarSpacing = 90.0f;
constexpr glm::vec2 kBarSize{60.0f, 300.0f};
// Five stars at this spacing span 600 between centres and 720 with their width, inside the 800
// wide row.
constexpr float kStarSpacing = 150.0f;
constexpr glm::vec2 kStarSize{120.0f, 120.0f};

// No parent is given, so the object becomes a scene root; the sorting order alone decides which
// overlay covers which.
GameObject* CanvasRoot(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    UiTemplates::ScreenCanvas(*root, sortingOrder);
    RectTransform::Of(*root);
    return root;
}

// The full-screen child that an overlay's component shows and hides.
GameObject* ScreenOf(GameObject& root) {
    // The component sits on the root and only this child is switched off, so hiding the overlay
    // does not deactivate the object that has to show it again.
    GameObject* screen = GameObject::Create("Screen", &root.GetTransform());
    RectTransform::Of(*screen).Stretch();
    return screen;
}

// A full-screen picture that takes every pointer hit, so nothing under it reacts.
Image& Blocker(Transform& parent, const std::string& name, glm::vec4 color) {
    // The zero position and size are placeholders: Stretch makes the picture span its parent.
    Image& image = Picture(parent, name, {0.0f, 0.0f}, {0.0f, 0.0f}, color);
    RectTransform::Of(image.GetGameObject()).Stretch();
    return image;
}

// A picture that lets the pointer through, so a tap on it reaches whatever lies behind, such as
// the Blocker of the same screen.
Image& Decoration(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color, Image::Shape shape) {
    Image& image = Picture(parent, name, position, size, color);
    image.shape = shape;
    image.raycastTarget = false;
    return image;
}

// A wide flat diamond across an upward triangle reads as a five-pointed star.
void DefineStarSprite() {
    // A sprite already stored under this key is kept, so building the dialogs again does not
    // replace it.
    if (SpriteLibrary::Has(kStarSprite)) return;
    SpriteDef star;
    // Rectangles are fractions of the sprite: left, bottom, right, top. The triangle takes the
    // middle 64% of the width at full height, the diamond the full width between 42% and 78% of
    // the height.
    star.layers.push_back({QuadShape::Triangle, glm::vec4(1.0f), {0.18f, 0.0f, 0.82f, 1.0f}});
    star.layers.push_back({QuadShape::Diamond, glm::vec4(1.0f), {0.0f, 0.42f, 1.0f, 0.78f}});
    SpriteLibrary::Set(kStarSprite, std::move(star));
}

// Makes a button with an empty caption and a click that does nothing, and returns handles to the
// button and its text so that the panel can reach both.
NativeDialogPanel::DialogButton DialogButton(Transform& parent, const std::string& name,
                                             glm::vec2 position, glm::vec4 color) {
    Button& button = MakeButton(parent, name, position, kDialogButton, "", color, [] {});
    // The label is found by its child index, so the order in which MakeButton adds children has to
    // agree with ButtonChildren.
    Text* label = button.GetTransform()
                      .GetChild(ButtonChildren::kLabel)
                      ->GetGameObject()
                      .GetComponent<Text>();
    return {Handle<Button>(&button), Handle<Text>(label)};
}

// The texts are created empty and the window hidden; the pointers stored in the panel are the way
// to fill and show it.
void BuildAlertWindow(Transform& root, NativeDialogPanel& panel) {
    Image& window = Picture(root, "AlertWindow", {0.0f, 0.0f}, {860.0f, 600.0f}, kDialogWindow);
    window.shape = Image::Shape::RoundedRect;
    Transform& w = window.GetTransform();
    panel.m_alertWindow = &window.GetGameObject();
    panel.m_alertTitle = &Label(w, "Title", {0.0f, 200.0f}, {780.0f, 110.0f}, "", 56.0f);
    Text& message = Label(w, "Message", {0.0f, 30.0f}, {780.0f, 220.0f}, "", 42.0f);
    message.bold = false;
    panel.m_alertMessage = &message;
    panel.m_alertButton =
        DialogButton(w, "AlertButton", {0.0f, -190.0f}, UiTemplates::kButtonColor);
    window.GetGameObject().SetActive(false);
}

// Five buttons share two places: postpone, rate and feedback at y -250, refuse and cancel at y
// -420. Only one of each group can be visible at a time, or they would cover each other.
void BuildRatingWindow(Transform& root, NativeDialogPanel& panel) {
    Image& window = Picture(root, "RatingWindow", {0.0f, 0.0f}, {940.0f, 1200.0f}, kDialogWindow);
    window.shape = Image::Shape::RoundedRect;
    Transform& w = window.GetTransform();
    panel.m_ratingWindow = &window.GetGameObject();
    panel.m_ratingTitle = &Label(w, "Title", {0.0f, 480.0f}, {860.0f, 130.0f}, "", 62.0f);
    Text& message = Label(w, "Message", {0.0f, 250.0f}, {860.0f, 300.0f}, "", 42.0f);
    message.bold = false;
    panel.m_ratingMessage = &message;
    GameObject* row = UiTemplates::Box(w, "Stars", {0.0f, 10.0f}, {800.0f, 140.0f});
    for (int i = 0; i < NativeDialogPanel::kStarCount; ++i) {
        // The offset 2 centres a row of five: star 0 lands at -300, star 2 at 0, star 4 at 300. It
        // has to change along with kStarCount.
        const float x = (static_cast<float>(i) - 2.0f) * kStarSpacing;
        Image& star = Picture(row->GetTransform(), "Star" + std::to_string(i + 1), {x, 0.0f},
                              kStarSize, glm::vec4(1.0f));
        star.sprite = kStarSprite;
        Button& button = star.GetGameObject().AddComponent<Button>();
        button.transition = Selectable::Transition::Scale;
        // Button and image go in at the same index, so entry i of both arrays is the same star,
        // counted from the left.
        panel.m_stars[static_cast<std::size_t>(i)] = &button;
        panel.m_starImages[static_cast<std::size_t>(i)] = &star;
    }
    // The first row holds the answer the player is asked for, the second the way out.
    panel.m_postponeButton =
        DialogButton(w, "PostponeButton", {0.0f, -250.0f}, UiTemplates::kButtonColor);
    panel.m_refuseButton =
        DialogButton(w, "RefuseButton", {0.0f, -420.0f}, UiTemplates::kQuietButtonColor);
    panel.m_rateButton =
        DialogButton(w, "RateButton", {0.0f, -250.0f}, UiTemplates::kVideoButtonColor);
    panel.m_feedbackButton =
        DialogButton(w, "FeedbackButton", {0.0f, -250.0f}, UiTemplates::kButtonColor);
    panel.m_cancelButton =
        DialogButton(w, "CancelButton", {0.0f, -420.0f}, UiTemplates::kQuietButtonColor);
    window.GetGameObject().SetActive(false);
}

void BuildAdPicture(Transform& screen, AdOverlay& overlay) {
    Image& frame = Decoration(screen, "Picture", {0.0f, 230.0f}, {800.0f, 540.0f}, kAdFrame,
                              Image::Shape::RoundedRect);
    Transform& f = frame.GetTransform();
    // Added before the bars, so the pulse is drawn behind them.
    overlay.m_pulse =
        &Decoration(f, "Pulse", {0.0f, 0.0f}, {420.0f, 420.0f}, kAdPulse, Image::Shape::Circle)
             .GetGameObject();
    for (int i = 0; i < kBarCount; ++i) {
        // Runs from 0 at the first bar to 1 at the last and blends the colour from (0.35, 0.85,
        // 1.0) to (0.95, 0.45, 0.5). kBarCount has to stay above 1, or this divides by zero.
        const float t = static_cast<float>(i) / static_cast<float>(kBarCount - 1);
        const glm::vec4 color{0.35f + 0.6f * t, 0.85f - 0.4f * t, 1.0f - 0.5f * t, 1.0f};
        // Centres the row for whatever count is set: with seven bars x goes from -270 to 270.
        const float x = (static_cast<float>(i) - (kBarCount - 1) * 0.5f) * kBarSpacing;
        Image& bar = Decoration(f, "Bar" + std::to_string(i + 1), {x, 0.0f}, kBarSize, color,
                                Image::Shape::RoundedRect);
        overlay.m_bars.emplace_back(&bar.GetGameObject());
    }
}

// A ring filled clockwise from the top over a dark disc; its centre shows `holeColor`. The
// disc is named `name` and holds the ring; the ring is returned.
Image& FillRing(Transform& parent, const std::string& name, glm::vec2 position, float outer,
                float inner, glm::vec4 holeColor) {
    Image& back =
        Decoration(parent, name, position, {outer, outer}, kRingBack, Image::Shape::Circle);
    // The ring is a whole disc with a radial fill. The hole, added after it, covers the middle and
    // leaves a band of (outer - inner) / 2, which is 25 for the sizes 230 and 180.
    Image& ring = Decoration(back.GetTransform(), "Ring", {0.0f, 0.0f}, {outer, outer},
                             UiTemplates::kVideoButtonColor, Image::Shape::Circle);
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = static_cast<int>(Image::FillOrigin::Top);
    Decoration(back.GetTransform(), "Hole", {0.0f, 0.0f}, {inner, inner}, holeColor,
               Image::Shape::Circle);
    return ring;
}

void BuildAdCountdown(Transform& screen, AdOverlay& overlay) {
    Image& ring = FillRing(screen, "Countdown", {0.0f, -240.0f}, 230.0f, 180.0f, kRingBack);
    overlay.m_countdownRing = &ring;
    // The label hangs on the disc, the ring's parent, and is added after the hole; so it is drawn
    // over the hole. It has no key and starts with the text "5".
    overlay.m_textCountdown = &Label(*ring.GetTransform().Parent(), "Seconds", {0.0f, 0.0f},
                                     {180.0f, 180.0f}, "", 90.0f, "5");
}

}  // namespace

AdOverlay& BuildAdOverlay() {
    GameObject* root = CanvasRoot("AdOverlay", kAdSortingOrder);
    GameObject* screenObject = ScreenOf(*root);
    Transform& screen = screenObject->GetTransform();
    auto& overlay = root->AddComponent<AdOverlay>();
    overlay.m_screen = screenObject;
    // The backdrop comes first so that everything added later is drawn over it.
    Blocker(screen, "Backdrop", kAdBackdrop);
    Label(screen, "Title", {0.0f, 660.0f}, {960.0f, 150.0f}, "UIRewardedVideo", 84.0f);
    BuildAdPicture(screen, overlay);
    BuildAdCountdown(screen, overlay);
    Label(screen, "Hint", {0.0f, -450.0f}, {960.0f, 120.0f}, "UIRewardedVideoHint", 44.0f).bold =
        false;
    // The click handler is empty here; the overlay receives the button itself.
    overlay.m_buttonClose = &MakeButton(screen, "CloseButton", {0.0f, -700.0f}, {420.0f, 130.0f},
                                        "UIClose", UiTemplates::kQuietButtonColor, [] {});
    screenObject->SetActive(false);
    return overlay;
}

UIVideoWait& BuildVideoWait() {
    GameObject* root = CanvasRoot("VideoWait", kVideoWaitSortingOrder);
    GameObject* screenObject = ScreenOf(*root);
    Transform& screen = screenObject->GetTransform();
    auto& wait = root->AddComponent<UIVideoWait>();
    root->AddComponent<UILocalizer>();
    wait.m_screen = screenObject;
    Blocker(screen, "Shade", kDialogShade);
    Image& card = Decoration(screen, "Card", {0.0f, 0.0f}, {820.0f, 480.0f}, kDialogWindow,
                             Image::Shape::RoundedRect);
    Transform& c = card.GetTransform();
    // The hole takes the card's colour, so the ring looks cut out of the card.
    wait.m_ring = &FillRing(c, "RingBack", {0.0f, 90.0f}, 200.0f, 150.0f, kDialogWindow);
    wait.m_label =
        &Label(c, "Label", {0.0f, -120.0f}, {740.0f, 130.0f}, UIVideoWait::kLoadingKey, 54.0f);
    screenObject->SetActive(false);
    return wait;
}

NativeDialogPanel& BuildNativeDialogs() {
    // Has to run before BuildRatingWindow, whose stars name this sprite.
    DefineStarSprite();
    GameObject* root = CanvasRoot("NativeDialogs", kDialogSortingOrder);
    Transform& r = root->GetTransform();
    auto& panel = root->AddComponent<NativeDialogPanel>();
    // Shade and windows hang directly on the root and are hidden one by one, so showing a window
    // also means showing the shade. Added first, the shade lies under both windows.
    Image& shade = Blocker(r, "Shade", kDialogShade);
    panel.m_shade = &shade.GetGameObject();
    BuildAlertWindow(r, panel);
    BuildRatingWindow(r, panel);
    shade.GetGameObject().SetActive(false);
    return panel;
}

UISaveBanner& BuildSaveBanner() {
    GameObject* root = CanvasRoot("SaveBanner", kSaveBannerSortingOrder);
    auto& banner = root->AddComponent<UISaveBanner>();
    GameObject* strip = GameObject::Create("Strip", &root->GetTransform());
    RectTransform& rect = RectTransform::Of(*strip);
    // Anchored to the whole top edge with the pivot at its top, the strip hangs down from the
    // screen's edge. The zero width delta keeps it as wide as the canvas.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, kSaveBannerHeight});
    Image& shade = strip->AddComponent<Image>();
    shade.color = kSaveBannerColor;
    shade.raycastTarget = false;  // a notice, not a control: play goes on under it
    Text& label = Label(strip->GetTransform(), "Text", {0.0f, 0.0f}, {0.0f, 0.0f}, "", 32.0f);
    RectTransform& labelRect = RectTransform::Of(label.GetGameObject());
    labelRect.Stretch();
    // Set after Stretch, the offsets pull the text in by the padding on the left and, negated, on
    // the right.
    labelRect.SetOffsetMin({kSaveBannerPadding, 0.0f});
    labelRect.SetOffsetMax({-kSaveBannerPadding, 0.0f});
    // One line in every language: long ones shrink rather than wrap out of the strip.
    label.horizontalOverflow = Text::HorizontalOverflow::Wrap;
    label.resizeTextForBestFit = true;
    // Best fit may shrink the text from 32 to this size and no further.
    label.resizeTextMinSize = 18.0f;
    banner.m_strip = strip;
    banner.m_label = &label;
    strip->SetActive(false);
    return banner;
}

void BuildServicesOverlays() {
    // Lives to the end of the function, so one scope spans all four builders. Their order does not
    // affect what covers what, since each canvas has its own sorting order.
    BuildScope scope;
    BuildVideoWait();
    BuildNativeDialogs();
    BuildAdOverlay();
    BuildSaveBanner();
}

}  // namespace sc::OverlayBuilders
