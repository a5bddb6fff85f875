/*
 * Builds the canvas of the scene in code: slot buttons, tax bubbles, counters, notices, the
 * upgrade sheet, a level notice, a gold warning, a banner and an effect layer. Build runs the
 * smaller builders in a fixed order, and since later siblings draw over earlier ones, that order
 * is also the layering. Each builder creates its objects and stores what must be driven later in a
 * component or in the OccupyUIManager. Clicks travel back through handles, checked at the moment
 * of the click. SetDragging works on the finished hierarchy and finds the slot buttons by name.
 */
#include "scenes/occupy_ui_builder.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "common/child_slots.h"
#include "common/collect_request.h"
#include "common/palette.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "occupy/occupy_manager.h"
#include "occupy/occupy_scene.h"
#include "occupy/occupy_ui_manager.h"
#include "occupy/ui_castle_tax.h"
#include "occupy/ui_clock_notice.h"
#include "occupy/ui_population.h"
#include "occupy/ui_upgrade_panel.h"
#include "scenes/ui_templates.h"
#include "ui/ui_banner_panel.h"
#include "ui/ui_coin.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_fit_text.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_localizer.h"

namespace sc::OccupyUiBuilder {

namespace {

using UiTemplates::Box;
using UiTemplates::Label;
using UiTemplates::MakeButton;
using UiTemplates::Picture;

// Alpha 0.96 lets a trace of the map through the sheet, while the sections laid on it are fully
// opaque.
constexpr glm::vec4 kSheetColor{0.14f, 0.16f, 0.24f, 0.96f};
constexpr glm::vec4 kSectionColor{0.22f, 0.25f, 0.36f, 1.0f};
constexpr glm::vec4 kBubbleColor{1.0f, 0.98f, 0.92f, 1.0f};
constexpr glm::vec4 kDarkText{0.25f, 0.18f, 0.1f, 1.0f};
constexpr glm::vec4 kPopColor{0.45f, 0.8f, 1.0f, 1.0f};
constexpr glm::vec4 kBarBack{0.08f, 0.09f, 0.14f, 0.85f};
constexpr glm::vec4 kCloseColor{0.85f, 0.35f, 0.3f, 1.0f};
using Palette::kCardColor;
// White with zero alpha: the slot buttons keep their Image and their rectangle but show nothing
// over the castles.
constexpr glm::vec4 kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kMinFont = 22.0f;
// Total taken off a button's width and height for its label, not a margin per side: a 340 x 130
// button leaves the text 304 x 114, so 18 units free left and right and 8 above and below.
constexpr glm::vec2 kButtonMargin{36.0f, 16.0f};
constexpr glm::vec2 kSlotButtonSize{320.0f, 640.0f};
// Room for "Indietro", "Schließen" at four fifths of their size.
constexpr glm::vec2 kBackButtonSize{260.0f, 110.0f};
constexpr glm::vec2 kSheetSize{1080.0f, 1400.0f};
// Sets both the height of the upgrade panel's band and, halved, its centre, so the two cannot
// drift apart.
constexpr float kReferenceHeight = 1920.0f;

// Labels shrink to fit their rectangles in every language (and as their numbers grow).
Text& Fit(Text& text, float minSize = kMinFont) {
    // Each call adds another UIFitText, so a label should pass through here once. FitLabel and
    // FitButton already do it; their results need no second call.
    auto& fit = text.GetGameObject().AddComponent<UIFitText>();
    fit.m_fMinSize = minSize;
    return text;
}

Text& FitLabel(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
               const std::string& key, float fontSize, const std::string& text = {}) {
    return Fit(Label(parent, name, at, size, key, fontSize, text));
}

// A button whose label stays inside its face in every language. The label's rectangle is cut down
// before the fitting component is added, so the text is fitted to the reduced area and not to the
// full button.
Button& FitButton(Transform& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                  const std::string& key, glm::vec4 color, std::function<void()> onClick) {
    Button& button = MakeButton(parent, name, at, size, key, color, std::move(onClick));
    // The label is reached by child index and dereferenced without a check, so MakeButton has to
    // keep it at ButtonChildren::kLabel.
    GameObject& label = button.GetTransform().GetChild(ButtonChildren::kLabel)->GetGameObject();
    RectTransform::Of(label).SetSizeDelta(size - kButtonMargin);
    if (Text* text = label.GetComponent<Text>()) Fit(*text);
    return button;
}

// A square decoration, a circle unless told otherwise. It never takes taps, so a button or map
// area beneath still receives them; whoever wants a tappable picture must use Picture or turn
// raycastTarget on again.
Image& Icon(Transform& parent, const std::string& name, glm::vec2 at, float size, glm::vec4 color,
            Image::Shape shape = Image::Shape::Circle) {
    Image& icon = Picture(parent, name, at, {size, size}, color);
    icon.shape = shape;
    icon.raycastTarget = false;
    return icon;
}

// Pins an object to one point of its parent. With both anchors equal the size stays fixed and the
// position is an offset from that point: anchor {1, 1} with {-190, -105} means 190 left of and 105
// below the top right corner. It replaces the {0, 0} the builders first pass to Box or Picture.
void Anchor(GameObject& object, glm::vec2 anchor, glm::vec2 position) {
    RectTransform& rect = RectTransform::Of(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
}

// Keeps the target as a handle and not as a bare pointer, because the target is a world object
// that does not belong to the canvas hierarchy.
UIFollowTarget& Follow(GameObject& object, GameObject* target) {
    auto& follow = object.AddComponent<UIFollowTarget>();
    follow.m_target = Handle<GameObject>(target);
    return follow;
}

// Two states switched by the bool "Poing": setting it starts the pulse, clearing it returns to
// idle. The state and parameter names are plain strings, so a change here has to be made in the
// transitions and in whatever sets the bool.
std::shared_ptr<const AnimatorController> PoingController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "UpgradeButton_Controller";
    controller->AddBool("Poing");
    AnimationClip idle("idle", 1.0f, true);
    // Idle holds one key at scale 1, so a button that leaves the pulse half swollen is brought
    // back to its normal size.
    idle.AddKey("", TransformProperty::LocalScale, 0.0f, glm::vec3(1.0f));
    AnimationClip poing("poing", 0.8f, true);
    // Scale goes 1 at 0 s, 1.08 at 0.4 s and 1 again at 0.8 s. The equal first and last keys let
    // one round run into the next without a jump.
    poing.AddKey("", TransformProperty::LocalScale, 0.0f, glm::vec3(1.0f));
    poing.AddKey("", TransformProperty::LocalScale, 0.4f, glm::vec3(1.08f));
    poing.AddKey("", TransformProperty::LocalScale, 0.8f, glm::vec3(1.0f));
    controller->AddState("idle", idle);
    controller->AddState("poing", poing);
    controller->AddTransition("idle", "poing").WhenBool("Poing", true);
    controller->AddTransition("poing", "idle").WhenBool("Poing", false);
    return controller;
}

// The two objects that clicks act on, passed by reference to the builders that make buttons.
struct Wiring {
    Handle<OccupyUIManager> ui;
    Handle<OccupyScene> scene;

    // Wraps an action in a click handler that plays the sound first and then acts. bBack is handed
    // to UIButtonSound to tell a way back from an ordinary press.
    std::function<void()> Sounded(std::function<void(OccupyUIManager&)> act, bool bBack) const {
        // Both handles are copied into the closure instead of capturing this, since the Wiring is
        // a local of Build and is gone long before the first click. They are tested separately:
        // without the scene only the sound is skipped, without the manager the action is.
        return [ui = ui, scene = scene, act = std::move(act), bBack] {
            if (OccupyScene* s = scene.Get()) s->UIButtonSound(bBack);
            if (OccupyUIManager* u = ui.Get()) act(*u);
        };
    }
};

// One invisible button per castle slot, each following its world anchor, so a tap on a castle
// opens its upgrade panel. The anchors need an entry for every index below kCastleSlots. The
// holder's name matters too: SetDragging looks up "SlotButtons".
void BuildSlotButtons(Transform& canvas, const WorldAnchors& anchors, const Wiring& wiring) {
    GameObject* holder = GameObject::Create("SlotButtons", &canvas);
    RectTransform::Of(*holder).Stretch();
    for (int i = 0; i < OccupyManager::kCastleSlots; ++i) {
        // The index is captured by value, so each button keeps its own slot after the loop has
        // moved on.
        Button& button = MakeButton(
            holder->GetTransform(), fmt::format("Slot{}", i), {0, 0}, kSlotButtonSize, "", kClear,
            wiring.Sounded([i](OccupyUIManager& u) { u.ToUpgradePanel(i); }, false));
        button.GetGameObject().GetComponent<Image>()->color = kClear;
        Follow(button.GetGameObject(), anchors.slots[static_cast<std::size_t>(i)]);
    }
}

// Tax object i (`CastleTaxChildren`): the bubble (its "GoldRow" holds the amount), the badge.
void BuildTaxBubble(Transform& castles, int i, GameObject* anchor) {
    GameObject* tax = Box(castles, fmt::format("Tax{}", i), {0, 0}, {240.0f, 110.0f});
    tax->AddComponent<CanvasGroup>();
    Follow(*tax, anchor);
    Image& bubble = Picture(tax->GetTransform(), "Bubble", {0, 0}, {240.0f, 110.0f}, kBubbleColor);
    bubble.shape = Image::Shape::RoundedRect;
    // The tail is a 34 unit square turned by 45 degrees, which reaches about 24 units from its
    // centre. At y = -62 it spans roughly -86 to -38, while the bubble ends at -55, so the upper
    // part merges into the bubble and only a point sticks out below.
    Image& tail = Icon(bubble.GetTransform(), "Tail", {0.0f, -62.0f}, 34.0f, kBubbleColor,
                       Image::Shape::Rect);
    tail.GetTransform().SetLocalEulerAngles({0, 0, 45});
    GameObject* row = Box(bubble.GetTransform(), "GoldRow", {0, 0}, {240.0f, 110.0f});
    Icon(row->GetTransform(), "Coin", {-70.0f, 0.0f}, 64.0f, UiTemplates::kCoinColor).sprite =
        "ui_coin";
    Text& gold = Label(row->GetTransform(), "Gold", {40.0f, 0.0f}, {150.0f, 90.0f}, "", 56.0f, "0");
    gold.color = kDarkText;
    gold.alignment = Text::Anchor::MiddleLeft;
    // Amounts wider than the 150 unit rectangle run on to the right instead of wrapping; this
    // label is not fitted.
    gold.horizontalOverflow = Text::HorizontalOverflow::Overflow;
    Image& badge = Icon(tax->GetTransform(), "Badge", {0.0f, -200.0f}, 84.0f, {1, 1, 1, 1});
    badge.sprite = "ui_upgrade_badge";
    badge.GetGameObject().SetActive(false);
    // The button sits on the tax object, which has no graphic of its own, so the bubble is named
    // as its target graphic.
    Button& button = tax->AddComponent<Button>();
    button.targetGraphic = Handle<Graphic>(&bubble);
    auto& component = tax->AddComponent<UICastleTax>();
    component.m_iCastleIdx = i;
    component.m_textGold = &gold;
    // True for the one slot at kComingSoonSlot, false for the others.
    component.m_bUpgradeSoon = i == OccupyManager::kComingSoonSlot;
    Handle<UICastleTax> handle(&component);
    button.onClick.Subscribe([handle] {
        if (UICastleTax* t = handle.Get()) t->EarnTax();
    });
    // Only the bubble and the badge start hidden. The tax object stays active, because it carries
    // UICastleTax and the follower, which must not be switched off along with the picture.
    bubble.GetGameObject().SetActive(false);
}

// The amount is a child of the coin icon, so its position counts from the icon: 165 from an icon
// at -120 puts its centre at 45 in the bar. Moving the icon moves the number with it.
void BuildCoinCounter(Transform& canvas) {
    GameObject* counter = Box(canvas, "CoinCounter", {0, 0}, {330.0f, 100.0f});
    // Between the way back (to 285) and the population (from 720).
    Anchor(*counter, {0.5f, 1.0f}, {-60.0f, -90.0f});
    Image& back = counter->AddComponent<Image>();
    back.color = kBarBack;
    back.shape = Image::Shape::RoundedRect;
    back.raycastTarget = false;
    Image& icon = Icon(counter->GetTransform(), "CoinSprite", {-120.0f, 0.0f}, 76.0f,
                       UiTemplates::kCoinColor);
    icon.sprite = "ui_coin";
    Text& amount =
        Label(icon.GetTransform(), "CoinText", {165.0f, 0.0f}, {220.0f, 80.0f}, "", 56.0f, "0");
    amount.alignment = Text::Anchor::MiddleLeft;
    counter->AddComponent<UICoin>();
}

// The plate is made first so that the icon, texts and gauge lie on top of it. UIPopulation is
// added at the end, when the level, experience and gauge objects it needs exist.
void BuildPopulation(Transform& canvas) {
    GameObject* box = Box(canvas, "Population", {0, 0}, {340.0f, 150.0f});
    Anchor(*box, {1.0f, 1.0f}, {-190.0f, -105.0f});
    Picture(box->GetTransform(), "Plate", {0, 0}, {340.0f, 150.0f}, kBarBack).shape =
        Image::Shape::RoundedRect;
    Image& pop = Icon(box->GetTransform(), "CastlePop", {-125.0f, 18.0f}, 80.0f, kPopColor);
    Icon(pop.GetTransform(), "Head", {0.0f, 14.0f}, 34.0f, {1, 1, 1, 1});
    Icon(pop.GetTransform(), "Body", {0.0f, -18.0f}, 44.0f, {1, 1, 1, 1},
         Image::Shape::RoundedRect);
    Text& caption = FitLabel(box->GetTransform(), "Caption", {40.0f, 46.0f}, {240.0f, 44.0f},
                             "UIPopulation", 34.0f);
    caption.color = kPopColor;
    Text& level =
        Label(box->GetTransform(), "PopLevel", {40.0f, 4.0f}, {240.0f, 50.0f}, "", 44.0f, "LV.1");
    Image& gaugeBack = Picture(box->GetTransform(), "GaugeBack", {0.0f, -44.0f}, {300.0f, 26.0f},
                               {0.05f, 0.05f, 0.08f, 1.0f});
    gaugeBack.shape = Image::Shape::RoundedRect;
    // 294 x 20 inside a back of 300 x 26 leaves a rim of 3 units all round. It fills horizontally
    // from zero: a fillAmount of 0.5 would show 147 units. The experience text is a later sibling
    // and stays readable over it.
    Image& gauge = Picture(gaugeBack.GetTransform(), "Gauge", {0, 0}, {294.0f, 20.0f}, kPopColor);
    gauge.shape = Image::Shape::RoundedRect;
    gauge.fillMethod = Image::FillMethod::Horizontal;
    gauge.fillAmount = 0.0f;
    Text& exp = Label(gaugeBack.GetTransform(), "PopExp", {0, 0}, {300.0f, 26.0f}, "", 22.0f, "");
    auto& population = box->AddComponent<UIPopulation>();
    population.m_text_PopLevel = &level;
    population.m_text_PopExp = &exp;
    population.m_image_expGauge = &gauge;
}

// One button with two faces. It is 260 wide and its centre lies at 130 + 25 = 155, so it covers 25
// to 285 from the left edge.
void BuildBack(Transform& canvas, const Wiring& wiring) {
    Button& back =
        FitButton(canvas, "Back", {0, 0}, kBackButtonSize, "UIBack", UiTemplates::kQuietButtonColor,
                  wiring.Sounded([](OccupyUIManager& u) { u.Back(); }, true));
    Anchor(back.GetGameObject(), {0.0f, 1.0f}, {kBackButtonSize.x * 0.5f + 25.0f, -90.0f});
    // The "Close" face has the button's full size and hides the "Back" label when it is active. It
    // takes no taps itself, so both faces lead to the same Back() call.
    Image& close = Picture(back.GetTransform(), "Close", {0, 0}, kBackButtonSize, kCloseColor);
    close.shape = Image::Shape::RoundedRect;
    close.raycastTarget = false;
    FitLabel(close.GetTransform(), "CloseLabel", {0, 0}, kBackButtonSize - kButtonMargin, "UIClose",
             44.0f);
    close.GetGameObject().SetActive(false);
}

// Over the map while a seat appears: which seat the camera shows, so the castle left behind
// is not taken for gone.
void BuildSeatNotice(Transform& canvas, OccupyUIManager& controller) {
    // Ignores taps, so the map under the plate stays usable while the notice shows.
    Image& plate = Picture(canvas, "SeatNotice", {0, 0}, {940.0f, 140.0f}, kBarBack);
    plate.shape = Image::Shape::RoundedRect;
    plate.raycastTarget = false;
    Anchor(plate.GetGameObject(), {0.5f, 1.0f}, {0.0f, -330.0f});
    Text& text =
        Label(plate.GetTransform(), "SeatNoticeText", {0, 0}, {900.0f, 130.0f}, "", 44.0f, "");
    text.color = UiTemplates::kCoinColor;
    // The manager gets the plate and the text separately: one to show or hide, the other to fill.
    controller.m_seatNotice = &plate.GetGameObject();
    controller.m_seatNoticeText = &text;
    plate.GetGameObject().SetActive(false);
}

// Under the counters: why the castles earn nothing while the clock is behind their timers.
void BuildClockNotice(Transform& canvas) {
    GameObject* holder = Box(canvas, "ClockNotice", {0, 0}, {1000.0f, 150.0f});
    Anchor(*holder, {0.5f, 1.0f}, {0.0f, -265.0f});
    Image& plate = Picture(holder->GetTransform(), "Plate", {0, 0}, {1000.0f, 150.0f}, kBarBack);
    plate.shape = Image::Shape::RoundedRect;
    plate.raycastTarget = false;
    Text& text = Label(plate.GetTransform(), "ClockText", {0, 0}, {960.0f, 140.0f}, "", 38.0f, "");
    text.bold = false;
    text.color = {1.0f, 0.75f, 0.45f, 1.0f};
    // The component lives on the holder and switches only the plate, so it stays on an active
    // object while the notice itself is hidden.
    auto& notice = holder->AddComponent<UIClockNotice>();
    notice.m_plate = &plate.GetGameObject();
    notice.m_text = &text;
    plate.GetGameObject().SetActive(false);
}

// Sibling order is layering here: slot buttons lie lowest, then the tax bubbles, then the
// counters, the way back and the clock notice. The tax objects get a stretched holder of their
// own.
GameObject* BuildMainCanvas(Transform& ui, const WorldAnchors& anchors, const Wiring& wiring) {
    GameObject* main = UiTemplates::Panel(ui, "MainCanvas");
    Transform& canvas = main->GetTransform();
    BuildSlotButtons(canvas, anchors, wiring);
    GameObject* castles = GameObject::Create("UICastles", &canvas);
    RectTransform::Of(*castles).Stretch();
    for (int i = 0; i < OccupyManager::kCastleSlots; ++i)
        BuildTaxBubble(castles->GetTransform(), i, anchors.bubbles[static_cast<std::size_t>(i)]);
    BuildCoinCounter(canvas);
    BuildPopulation(canvas);
    BuildBack(canvas, wiring);
    BuildClockNotice(canvas);
    return main;
}

// A section row of the upgrade sheet: its title, level, reward, income and button.
struct Section {
    // Plain pointers into the hierarchy, which owns the objects. The struct only carries them from
    // BuildSection to the wiring in BuildUpgradePanel.
    GameObject* title = nullptr;
    Text* level = nullptr;
    GameObject* reward = nullptr;
    Text* rewardText = nullptr;
    Text* income = nullptr;
    GameObject* button = nullptr;
};

// Castle and land share this layout and differ in names, title key, height and action. Positions
// count from the centre of the 1000 x 300 row, which thus reaches from -500 to 500 and from -150
// to 150.
Section BuildSection(Transform& sheet, const char* name, float y, const char* titleKey,
                     const char* rewardName, std::function<void()> onUpgrade) {
    Section s;
    Image& back = Picture(sheet, name, {0.0f, y}, {1000.0f, 300.0f}, kSectionColor);
    back.shape = Image::Shape::RoundedRect;
    Transform& t = back.GetTransform();
    Text& title = FitLabel(t, "Title", {-300.0f, 90.0f}, {360.0f, 80.0f}, titleKey, 56.0f);
    title.alignment = Text::Anchor::MiddleLeft;
    s.title = &title.GetGameObject();
    s.level = &Label(t, "Level", {-300.0f, 15.0f}, {360.0f, 70.0f}, "", 52.0f, "");
    s.level->alignment = Text::Anchor::MiddleLeft;
    s.level->color = UiTemplates::kCoinColor;
    GameObject* reward = Box(t, rewardName, {-300.0f, -70.0f}, {360.0f, 70.0f});
    Icon(reward->GetTransform(), "PopIcon", {-150.0f, 0.0f}, 56.0f, kPopColor);
    s.rewardText = &Label(reward->GetTransform(), "RewardText", {40.0f, 0.0f}, {290.0f, 70.0f}, "",
                          46.0f, "+0");
    s.rewardText->alignment = Text::Anchor::MiddleLeft;
    s.rewardText->color = kPopColor;
    s.reward = reward;
    // Between the level column (to -120) and the button (from 150).
    s.income = &Fit(Label(t, "Income", {20.0f, 0.0f}, {250.0f, 80.0f}, "", 40.0f, ""));
    Button& button = FitButton(t, "UpgradeButton", {320.0f, 30.0f}, {340.0f, 130.0f}, "UIUpgrade",
                               UiTemplates::kButtonColor, std::move(onUpgrade));
    s.button = &button.GetGameObject();
    return s;
}

// Builds the sheet with its two sections, then adds the parts in which they differ, and at last
// hands all of them to UIUpgradePanel.
void BuildUpgradePanel(Transform& ui, OccupyUIManager& controller) {
    GameObject* panel = GameObject::Create("UpgradePanel", &ui);
    // A band of the reference height on the bottom edge: the sheet's resting and hidden places
    // (from the band's centre) keep it on the bottom edge of a taller screen too.
    RectTransform& band = RectTransform::Of(*panel);
    // Stretched in width and fixed in height: both vertical anchors are 0, so the band covers 0 to
    // 1920 above the bottom edge. On a canvas 2400 high the top 480 units stay outside it. A sheet
    // centred at y = -260 in the band would stand exactly on the bottom edge, as 960 - 260 is half
    // its 1400 height.
    band.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    band.SetSizeDelta({0.0f, kReferenceHeight});
    band.SetAnchoredPosition({0.0f, kReferenceHeight * 0.5f});
    GameObject* sheetObject = Box(panel->GetTransform(), "Sheet", {0.0f, 0.0f}, kSheetSize);
    // Starts at the manager's own constant for the hidden place, so the first opening begins where
    // the manager expects a closed sheet.
    sheetObject->GetTransform().SetLocalPosition({0.0f, OccupyUIManager::kSheetHiddenY, 0.0f});
    Image& sheetImage = sheetObject->AddComponent<Image>();
    sheetImage.color = kSheetColor;
    sheetImage.shape = Image::Shape::RoundedRect;
    Transform& sheet = sheetObject->GetTransform();
    auto& upgrade = panel->AddComponent<UIUpgradePanel>();
    // The section callbacks capture this handle and not the panel reference, so a click after the
    // component is gone does nothing.
    Handle<UIUpgradePanel> handle(&upgrade);
    // Centred at 520, the row covers 370 to 670 and ends 30 below the sheet's top at 700. The land
    // row covers 40 to 340, which leaves the same 30 between the two.
    Section castle =
        BuildSection(sheet, "CastleSection", 520.0f, "UICastle", "CastlePopReward", [handle] {
            if (UIUpgradePanel* p = handle.Get()) p->UpgradeCastle();
        });
    Section land =
        BuildSection(sheet, "LandSection", 190.0f, "UILand", "CastleLandPopReward", [handle] {
            if (UIUpgradePanel* p = handle.Get()) p->UpgradeCastleLand();
        });
    castle.button->AddComponent<Animator>(PoingController());
    // The castle price under its button; the land's free or video marker in the same place.
    Transform& castleRow = *castle.button->GetTransform().Parent();
    // The button reaches from -35 to 95 in the row and this box from -130 to -60, which leaves a
    // gap of 25 between them.
    GameObject* price = Box(castleRow, "CastlePrice", {330.0f, -95.0f}, {300.0f, 70.0f});
    Icon(price->GetTransform(), "Coin", {-90.0f, 0.0f}, 50.0f, UiTemplates::kCoinColor).sprite =
        "ui_coin";
    Text& priceText =
        Label(price->GetTransform(), "PriceText", {40.0f, 0.0f}, {200.0f, 70.0f}, "", 44.0f, "0");
    priceText.color = UiTemplates::kCoinColor;
    Transform& landRow = *land.button->GetTransform().Parent();
    GameObject* cost = Box(landRow, "LandPrice", {330.0f, -95.0f}, {300.0f, 70.0f});
    Text& free = FitLabel(cost->GetTransform(), "Free", {0, 0}, {300.0f, 70.0f}, "UIFree", 44.0f);
    free.color = UiTemplates::kVideoButtonColor;
    // The video's price reads as a green tag with its badge and word, as the free one does.
    Image& tag = Picture(cost->GetTransform(), "Video", {0, 0}, {280.0f, 70.0f},
                         UiTemplates::kVideoButtonColor);
    tag.shape = Image::Shape::RoundedRect;
    tag.raycastTarget = false;
    GameObject* video = &tag.GetGameObject();
    Icon(video->GetTransform(), "VideoBadge", {-95.0f, 0}, 54.0f, glm::vec4(1.0f)).sprite =
        "ui_video_badge";
    Text& videoWord = FitLabel(video->GetTransform(), "VideoWord", {35.0f, 0.0f}, {190.0f, 60.0f},
                               "UIVideo", 40.0f);
    videoWord.color = glm::vec4(1.0f);
    // The free word and the video tag share one place in the box, so they must not both be active.
    // The sheet starts with the free one.
    video->SetActive(false);
    // Covers the place of the land button and most of its price, so it is meant to stand in for
    // them and starts hidden.
    Text& note = FitLabel(landRow, "LandLockedNote", {330.0f, 0.0f}, {300.0f, 200.0f},
                          "UIBuildCastleFirst", 40.0f);
    note.color = kPopColor;
    note.GetGameObject().SetActive(false);

    upgrade.m_text_castleLevel = castle.level;
    upgrade.m_text_castleLandLevel = land.level;
    upgrade.m_text_castleReward = castle.rewardText;
    upgrade.m_text_castleLandReward = land.rewardText;
    upgrade.m_text_castlePrice = &priceText;
    upgrade.m_text_castleIncome = castle.income;
    upgrade.m_text_castleLandIncome = land.income;
    upgrade.m_obj_castlePopReward = castle.reward;
    upgrade.m_obj_castleLandPopReward = land.reward;
    upgrade.m_obj_castlePrice = price;
    upgrade.m_obj_castleLandPrice = cost;
    upgrade.m_obj_castleUpgradeBtn = castle.button;
    upgrade.m_obj_landUpgradeBtn = land.button;
    upgrade.m_obj_landTitle = land.title;
    upgrade.m_obj_landLockedNote = &note.GetGameObject();
    controller.m_UI_UpgradePanel = &panel->GetTransform();
    // Deactivated last, once every reference is set; the sheet stays out of sight until the panel
    // is activated.
    panel->SetActive(false);
}

// Both notices use this same rectangle, so whoever opens the panel has to leave only one active.
// The card passes taps on to the shade behind it.
GameObject* NoticeCard(Transform& panel, const char* name) {
    Image& card = Picture(panel, name, {0.0f, -420.0f}, {900.0f, 360.0f}, kCardColor);
    card.shape = Image::Shape::RoundedRect;
    card.raycastTarget = false;
    return &card.GetGameObject();
}

// A notice over a dim full-screen shade. The shade is itself a button, so a tap anywhere, the
// cards included, plays the back sound and calls Back().
void BuildReachLevelPanel(Transform& ui, OccupyUIManager& controller, const Wiring& wiring) {
    GameObject* panel = UiTemplates::Panel(ui, "ReachLevelPanel");
    Transform& t = panel->GetTransform();
    Button& shade = MakeButton(t, "Shade", {0, 0}, {0, 0}, "", {0.02f, 0.03f, 0.08f, 0.35f},
                               wiring.Sounded([](OccupyUIManager& u) { u.Back(); }, true));
    // The zero size given above is only a placeholder; stretching makes the shade fill the panel.
    RectTransform::Of(shade.GetGameObject()).Stretch();
    shade.GetGameObject().GetComponent<Image>()->shape = Image::Shape::Rect;
    GameObject* levelNotice = NoticeCard(t, "LevelNotice");
    GameObject* row = Box(levelNotice->GetTransform(), "Row", {0, 0}, {900.0f, 360.0f});
    Text& caption = FitLabel(row->GetTransform(), "Caption", {0.0f, 80.0f}, {820.0f, 150.0f},
                             "UIOpenAt", 60.0f);
    caption.color = kDarkText;
    Text& level =
        Label(row->GetTransform(), "Level", {0.0f, -80.0f}, {820.0f, 140.0f}, "", 110.0f, "LV.2");
    level.color = {0.85f, 0.45f, 0.1f, 1.0f};
    GameObject* soon = NoticeCard(t, "ComingSoonNotice");
    FitLabel(soon->GetTransform(), "Caption", {0, 0}, {820.0f, 200.0f}, "UIComingSoon", 96.0f)
        .color = kDarkText;
    controller.m_UI_ReachLevelPanel = &t;
    panel->SetActive(false);
}

// Unlike the other panels, this popup stays active and is hidden by its CanvasGroup: alpha 0 makes
// it invisible, and with blocksRaycasts off it does not swallow taps meant for the panels below.
// The group is used without a null check, so UiTemplates::Panel has to supply it.
void BuildNeedMoreGold(Transform& ui, OccupyUIManager& controller) {
    GameObject* popup = UiTemplates::Panel(ui, "NeedMoreGold");
    auto* group = popup->GetComponent<CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    group->interactable = false;
    Image& card = Picture(popup->GetTransform(), "Card", {0.0f, 200.0f}, {800.0f, 180.0f},
                          {0.12f, 0.1f, 0.1f, 0.92f});
    card.shape = Image::Shape::RoundedRect;
    Icon(card.GetTransform(), "Coin", {-330.0f, 0.0f}, 90.0f, UiTemplates::kCoinColor).sprite =
        "ui_coin";
    FitLabel(card.GetTransform(), "Message", {50.0f, 0.0f}, {640.0f, 160.0f}, "UINeedMoreGold",
             60.0f)
        .color = UiTemplates::kCoinColor;
    controller.m_cg_needMoreGold = group;
}

void BuildBanner(Transform& ui, OccupyUIManager& controller) {
    GameObject* banner = GameObject::Create("BannerPanel", &ui);
    banner->AddComponent<UIBannerPanel>();
    controller.m_UI_BannerPanel = &RectTransform::Of(*banner);
}

void BuildEffectPanel(Transform& ui) {
    // The name comes from the shared constant in CollectRequest and should not be typed out here,
    // so that a lookup by that constant matches.
    GameObject* effects = GameObject::Create(CollectRequest::kEffectPanel, &ui);
    RectTransform::Of(*effects).Stretch();
    effects->AddComponent<UICollectEffect>().m_tmpl = UiTemplates::CollectToken();
}

}  // namespace

// The anchors must be ready before this call, since the followers take their targets during the
// build. Afterwards the manager's references to the notices, panels, popup and banner are set.
void Build(GameObject& ui, OccupyUIManager& controller, OccupyScene& scene,
           const WorldAnchors& anchors) {
    UiTemplates::ScreenCanvas(ui);
    RectTransform::Of(ui);
    ui.AddComponent<UILocalizer>();
    Wiring wiring{Handle<OccupyUIManager>(&controller), Handle<OccupyScene>(&scene)};
    Transform& t = ui.GetTransform();
    GameObject* main = BuildMainCanvas(t, anchors, wiring);
    // Added after everything else in the main canvas because it overlaps the clock notice: that
    // one covers 190 to 340 below the top edge, this one 260 to 400.
    BuildSeatNotice(main->GetTransform(), controller);
    // From here each panel lies over the one before: the level notice over the sheet, the gold
    // warning over both, then the banner, and the collect effects on top of all.
    BuildUpgradePanel(t, controller);
    BuildReachLevelPanel(t, controller, wiring);
    BuildNeedMoreGold(t, controller);
    BuildBanner(t, controller);
    BuildEffectPanel(t);
}

// Call with true when a drag starts and with false when it ends; without the second call the slot
// buttons stay dead. Blocking them keeps a drag that began on a castle from also opening its
// panel.
void SetDragging(GameObject& ui, bool bDragging) {
    for (UICastleTax* tax : ui.GetComponentsInChildren<UICastleTax>(true)) tax->Drag(bDragging);
    // Searched by name and not under ui, so it depends on the name given in BuildSlotButtons. If
    // nothing is found, the buttons are left as they are.
    if (GameObject* slots = GameObject::Find("SlotButtons"))
        for (Button* button : slots->GetComponentsInChildren<Button>(true))
            button->interactable = !bDragging;
}

}  // namespace sc::OccupyUiBuilder
