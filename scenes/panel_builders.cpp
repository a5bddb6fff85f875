/*
 * Fills panels handed in by the caller: the in-game panel with its tutorial, the prize roulette,
 * the skin grids, the option switches and the language list. The pictures are sprites put together
 * from simple shapes, so each panel builder opens a BuildScope and runs DefineSprites before it
 * creates an image that names one. It then adds the panel's component or toggles, builds the
 * children and stores pointers to them in the component's fields. Skin items are numbered from 1,
 * odd for outfits and even for shields, and that numbering ties together an item's sprite, colour
 * and grid slot.
 */
#include "scenes/panel_builders.h"

#include <array>
#include <memory>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "common/palette.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/graphics/sprite_library.h"
#include "engine/platform/localization.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/ui_templates.h"
#include "ui/skin_manager.h"
#include "ui/ui_castle_meter_gauge.h"
#include "ui/ui_ingame_panel.h"
#include "ui/ui_local_panel.h"
#include "ui/ui_roulette.h"
#include "ui/ui_skeleton_pose.h"
#include "ui/ui_skin_panel.h"
#include "ui/ui_toggle.h"

namespace sc::PanelBuilders {

namespace {

using UiTemplates::Box;
using UiTemplates::Label;
using UiTemplates::MakeButton;
using UiTemplates::Picture;

// Half of the items are outfits and half shields, so each grid holds this many slots. kPalette is
// sized by it too: a larger count without new colours would leave the added entries at zero, which
// is fully transparent.
constexpr int kGridSlots = SkinManager::kSkinCount / 2;
constexpr int kGridColumns = 5;
constexpr glm::vec2 kSkinSlotSize{170.0f, 170.0f};
constexpr glm::vec2 kPrizeSlotSize{250.0f, 250.0f};
using Palette::kWhite;
constexpr glm::vec4 kSlotColor{0.18f, 0.2f, 0.3f, 0.95f};
// Used for the rim of a roulette prize and, with a lower alpha, for the mark on a skin slot.
constexpr glm::vec4 kHighlightColor{1.0f, 0.9f, 0.35f, 1.0f};
// Lies over a taken prize and over a locked skin; at alpha 0.7 the picture underneath still shows
// through.
constexpr glm::vec4 kTakenColor{0.02f, 0.02f, 0.05f, 0.7f};
using Palette::kCardColor;
constexpr glm::vec4 kCardTextColor{0.2f, 0.16f, 0.12f, 1.0f};
using Palette::kGaugeBackColor;
constexpr glm::vec4 kGaugeColor{0.55f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kHintPlateColor{0.05f, 0.06f, 0.12f, 0.55f};
constexpr glm::vec4 kMarkerRimColor{0.86f, 0.88f, 0.92f, 1.0f};
constexpr glm::vec4 kMarkerFieldColor{0.17f, 0.36f, 0.7f, 1.0f};

// One colour per outfit and per shield, in grid order.
constexpr std::array<glm::vec4, kGridSlots> kPalette{{{0.62f, 0.64f, 0.7f, 1.0f},
                                                      {0.8f, 0.22f, 0.2f, 1.0f},
                                                      {0.22f, 0.45f, 0.85f, 1.0f},
                                                      {0.25f, 0.7f, 0.35f, 1.0f},
                                                      {0.95f, 0.75f, 0.2f, 1.0f},
                                                      {0.55f, 0.3f, 0.75f, 1.0f},
                                                      {0.95f, 0.5f, 0.15f, 1.0f},
                                                      {0.15f, 0.15f, 0.18f, 1.0f},
                                                      {0.95f, 0.95f, 0.97f, 1.0f},
                                                      {0.3f, 0.85f, 0.85f, 1.0f}}};

// These names are the keys of the sprite library. Images refer to their sprites by them alone, so
// a picture and its definition have to use the same constant.
constexpr const char* kCoinSprite = "ui_coin";
constexpr const char* kLockSprite = "ui_lock";
constexpr const char* kHandSprite = "ui_hand";
constexpr const char* kHandTouchSprite = "ui_hand_touch";
constexpr const char* kHandReleaseSprite = "ui_hand_release";
constexpr const char* kBadgeSprite = "ui_video_badge";
constexpr const char* kToggleOnSprite = "ui_toggle_on";
constexpr const char* kToggleOffSprite = "ui_toggle_off";
constexpr const char* kLanguageSprite = "ui_language_button";
constexpr const char* kLanguageSelectedSprite = "ui_language_button_selected";

// In this file rounded rectangles and frames pass a param, while ellipses, triangles and diamonds
// leave it at 0.
SpriteLayer Layer(QuadShape shape, glm::vec4 color, glm::vec4 rect, float param = 0.0f) {
    return SpriteLayer{shape, color, rect, param};
}

// The first definition under a name wins. That lets every builder run DefineSprites again without
// replacing sprites that are already in the library.
void Define(const std::string& name, std::vector<SpriteLayer> layers) {
    if (!SpriteLibrary::Has(name)) SpriteLibrary::Set(name, SpriteDef{std::move(layers)});
}

void DefineOutfit(const std::string& name, glm::vec4 color) {
    // Layers are drawn in order, later ones on top: the body, the head over its upper end, then a
    // cap in the outfit's colour over the top of the head.
    const glm::vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};
    Define(name, {Layer(QuadShape::RoundedRect, color, {0.25f, 0.08f, 0.75f, 0.6f}, 0.25f),
                  Layer(QuadShape::Ellipse, skin, {0.32f, 0.56f, 0.68f, 0.9f}),
                  Layer(QuadShape::RoundedRect, color, {0.3f, 0.74f, 0.7f, 0.96f}, 0.4f)});
}

void DefineShield(const std::string& name, glm::vec4 color) {
    // The same two shapes are laid down twice, first in the rim colour and then in the shield's
    // colour. The second rounded rectangle is 0.06 smaller on each side, and what stays uncovered
    // is the rim.
    const glm::vec4 rim{0.85f, 0.68f, 0.25f, 1.0f};
    Define(name, {Layer(QuadShape::RoundedRect, rim, {0.18f, 0.3f, 0.82f, 0.92f}, 0.3f),
                  Layer(QuadShape::Triangle, rim, {0.18f, 0.06f, 0.82f, 0.36f}),
                  Layer(QuadShape::RoundedRect, color, {0.24f, 0.36f, 0.76f, 0.86f}, 0.3f),
                  Layer(QuadShape::Triangle, color, {0.24f, 0.14f, 0.76f, 0.38f})});
}

void DefineSprites() {
    for (int n = 1; n <= SkinManager::kSkinCount; ++n) {
        // An outfit and the shield that follows it share a colour: items 7 and 8 both have grid
        // index 3 and come out green.
        const glm::vec4 color = kPalette[static_cast<std::size_t>(GridIndexOfItem(n))];
        if (IsOutfitItem(n))
            DefineOutfit(SkinItemSprite(n), color);
        else
            DefineShield(SkinItemSprite(n), color);
    }
    Define(kCoinSprite,
           {Layer(QuadShape::Ellipse, {0.85f, 0.6f, 0.1f, 1.0f}, {0.1f, 0.1f, 0.9f, 0.9f}),
            Layer(QuadShape::Ellipse, UiTemplates::kCoinColor, {0.18f, 0.18f, 0.82f, 0.82f})});
    // The frame forms the shackle; the body is drawn after it and covers its lower end between 0.5
    // and 0.58.
    Define(kLockSprite,
           {Layer(QuadShape::Frame, {0.8f, 0.8f, 0.85f, 1.0f}, {0.32f, 0.5f, 0.68f, 0.85f}, 0.18f),
            Layer(QuadShape::RoundedRect, {0.8f, 0.8f, 0.85f, 1.0f}, {0.22f, 0.12f, 0.78f, 0.58f},
                  0.15f)});
    Define(kStarSprite, {Layer(QuadShape::Diamond, kWhite, {0.0f, 0.0f, 1.0f, 1.0f})});
    Define(kHandSprite, {Layer(QuadShape::RoundedRect, {0.98f, 0.86f, 0.74f, 1.0f},
                               {0.2f, 0.0f, 0.8f, 0.6f}, 0.3f),
                         Layer(QuadShape::RoundedRect, {0.98f, 0.86f, 0.74f, 1.0f},
                               {0.4f, 0.45f, 0.6f, 1.0f}, 0.5f)});
    // Holding: the fingertip presses into a ring. Releasing: the finger lifts and the shield
    // comes up beside it.
    const glm::vec4 skin{0.98f, 0.86f, 0.74f, 1.0f};
    const glm::vec4 press{1.0f, 0.9f, 0.35f, 1.0f};
    // The ring is drawn first, so the fingertip, which reaches up to 0.92, lies over the ring that
    // starts at 0.78.
    Define(kHandTouchSprite,
           {Layer(QuadShape::Frame, press, {0.28f, 0.78f, 0.72f, 1.0f}, 0.12f),
            Layer(QuadShape::RoundedRect, skin, {0.2f, 0.0f, 0.8f, 0.55f}, 0.3f),
            Layer(QuadShape::RoundedRect, skin, {0.4f, 0.4f, 0.6f, 0.92f}, 0.5f)});
    const glm::vec4 shield{0.55f, 0.7f, 0.95f, 1.0f};
    Define(kHandReleaseSprite,
           {Layer(QuadShape::RoundedRect, skin, {0.0f, 0.0f, 0.5f, 0.45f}, 0.3f),
            Layer(QuadShape::RoundedRect, skin, {0.15f, 0.35f, 0.3f, 0.7f}, 0.5f),
            Layer(QuadShape::Triangle, press, {0.1f, 0.78f, 0.35f, 1.0f}),
            Layer(QuadShape::RoundedRect, shield, {0.52f, 0.3f, 1.0f, 0.95f}, 0.3f),
            Layer(QuadShape::Triangle, shield, {0.52f, 0.05f, 1.0f, 0.4f})});
    Define(kBadgeSprite,
           {Layer(QuadShape::Ellipse, {0.86f, 0.18f, 0.2f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}),
            Layer(QuadShape::Triangle, kWhite, {0.35f, 0.28f, 0.72f, 0.72f})});
    // The "an upgrade is affordable" badge of the lobby and the occupy map: an arrow up.
    Define("ui_upgrade_badge",
           {Layer(QuadShape::Ellipse, {0.9f, 0.2f, 0.2f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}),
            Layer(QuadShape::Triangle, kWhite, {0.24f, 0.44f, 0.76f, 0.82f}),
            Layer(QuadShape::RoundedRect, kWhite, {0.41f, 0.18f, 0.59f, 0.5f}, 0.2f)});
    // Both toggle pictures have a knob of the same size, at the right end for on and mirrored to
    // the left end for off. Swapping the sprite is therefore enough to make the knob move.
    Define(kToggleOnSprite,
           {Layer(QuadShape::RoundedRect, {0.3f, 0.8f, 0.4f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 0.5f),
            Layer(QuadShape::Ellipse, kWhite, {0.56f, 0.1f, 0.96f, 0.9f})});
    Define(kToggleOffSprite, {Layer(QuadShape::RoundedRect, {0.45f, 0.47f, 0.52f, 1.0f},
                                    {0.0f, 0.0f, 1.0f, 1.0f}, 0.5f),
                              Layer(QuadShape::Ellipse, kWhite, {0.04f, 0.1f, 0.44f, 0.9f})});
    Define(kLanguageSprite, {Layer(QuadShape::RoundedRect, {0.3f, 0.32f, 0.4f, 1.0f},
                                   {0.0f, 0.0f, 1.0f, 1.0f}, 0.3f)});
    Define(kLanguageSelectedSprite, {Layer(QuadShape::RoundedRect, UiTemplates::kButtonColor,
                                           {0.0f, 0.0f, 1.0f, 1.0f}, 0.3f)});
    for (int i = 0; i < UIRoulette::kMaxTries; ++i) {
        // Each further picture is 0.12 darker: index 0 keeps the full green, index 1 has 0.88 of
        // it. More than nine pictures would take the factor below zero.
        const float shade = 1.0f - 0.12f * static_cast<float>(i);
        Define(fmt::format("ui_spin_button_{}", i),
               {Layer(QuadShape::RoundedRect, {0.36f * shade, 0.78f * shade, 0.36f * shade, 1.0f},
                      {0.0f, 0.0f, 1.0f, 1.0f}, 0.3f)});
    }
}

// The little bounce of a card or button when it comes up.
std::shared_ptr<const AnimatorController> PopUpController() {
    // Built on the first call and shared from then on by every Animator that asks for it; it is
    // const because a change would reach all of them.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "PopUp_Controller";
        c->AddTrigger("PopUp");
        AnimationClip idle("Idle", 1.0f, true);
        idle.AddScaleKey("", 0.0f, glm::vec3(1.0f));
        c->AddState("Idle", idle);
        // Grows from 0.6 past full size to 1.08 at 0.18 s and settles at 1.0 at 0.3 s. The last
        // key equals the scale of Idle, so the return to Idle makes no jump.
        AnimationClip pop("PopUp", 0.3f, false);
        pop.AddScaleKey("", 0.0f, glm::vec3(0.6f));
        pop.AddScaleKey("", 0.18f, glm::vec3(1.08f));
        pop.AddScaleKey("", 0.3f, glm::vec3(1.0f));
        c->AddState("PopUp", pop);
        // The trigger works from whichever state is current. Its name has to match the one
        // registered with AddTrigger above.
        c->AddAnyStateTransition("PopUp").OnTrigger("PopUp");
        c->AddTransition("PopUp", "Idle").AtExitTime(1.0f);
        return c;
    }();
    return controller;
}

// Tinted white, so the sprite keeps its own colours. The aspect is preserved by default; wide
// controls such as the spin button, the toggles and the language rows switch that off to fill
// their box.
Image& Sprite(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
              const std::string& sprite) {
    Image& image = Picture(parent, name, position, size, kWhite);
    image.sprite = sprite;
    image.preserveAspect = true;
    return image;
}

GameObject* Stretched(Transform& parent, const std::string& name) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform::Of(*object).Stretch();
    return object;
}

template <typename T>
std::function<void()> Call(T& component, void (T::*method)()) {
    // The callback keeps a handle instead of a reference, so a click that comes after the
    // component is gone finds null and does nothing.
    Handle<T> handle(&component);
    return [handle, method] {
        if (T* c = handle.Get()) (c->*method)();
    };
}

void BuildStars(Transform& panel, UIIngamePanel& ingame) {
    GameObject* stars = Stretched(panel, "StarParticle");
    constexpr std::array<glm::vec2, 9> kSpots{{{-420, 700},
                                               {-250, 560},
                                               {-60, 760},
                                               {140, 640},
                                               {330, 780},
                                               {450, 520},
                                               {-470, 380},
                                               {260, 360},
                                               {-150, 430}}};
    // Each star starts 0.17 s after the one before, the ninth at 1.36 s, so they do not pulse in
    // step.
    float delay = 0.0f;
    for (glm::vec2 spot : kSpots) {
        Image& star = Sprite(stars->GetTransform(), "Star", spot, {36.0f, 36.0f}, kStarSprite);
        star.raycastTarget = false;
        // The star shrinks to 0.4 and grows back without end, since -1 loops never run out. The
        // stars themselves stay active; only their parent is hidden below.
        Tweens::Scale(star.GetTransform(), 0.4f, 0.8f)
            .SetLoops(-1, Loop::Yoyo)
            .SetEase(Ease::InOutSine)
            .SetDelay(delay);
        delay += 0.17f;
    }
    stars->SetActive(false);
    ingame.m_starParticle = &stars->GetTransform();
}

void BuildCastleMeter(Transform& panel) {
    // Below the inset camera's view of the enemy, which takes the top right of the screen.
    Image& back =
        Picture(panel, "CastleMeter", {470.0f, -140.0f}, {40.0f, 900.0f}, kGaugeBackColor);
    back.shape = Image::Shape::RoundedRect;
    back.raycastTarget = false;
    // The inner bar is 8 smaller than the back in both directions, which leaves an edge of 4 all
    // round. It starts empty.
    Image& inner = Picture(back.GetTransform(), "CastleMeterInner", {0.0f, 0.0f}, {32.0f, 892.0f},
                           kGaugeColor);
    inner.shape = Image::Shape::RoundedRect;
    inner.fillMethod = Image::FillMethod::Vertical;
    inner.fillAmount = 0.0f;
    inner.raycastTarget = false;
    // The gauge component lives on the meter itself, so UIIngamePanel receives no pointer to it
    // from here.
    auto& gauge = back.GetGameObject().AddComponent<UICastleMeterGauge>();
    gauge.m_innerGauge = &inner;
    // The knight's token: his shield, steel rim and blue field with the gold boss.
    Image& token = Picture(back.GetTransform(), "KnightMarker", {0.0f, -446.0f}, {64.0f, 64.0f},
                           kMarkerRimColor);
    token.shape = Image::Shape::Circle;
    token.raycastTarget = false;
    // Three discs on one centre, 64, 48 and 18 across, leave a rim 8 wide around the field. The
    // token starts at y -446, the lower end of the 892 high inner bar; a new bar height has to
    // change that number as well.
    Image& field =
        Picture(token.GetTransform(), "Field", {0.0f, 0.0f}, {48.0f, 48.0f}, kMarkerFieldColor);
    field.shape = Image::Shape::Circle;
    field.raycastTarget = false;
    Image& boss = Picture(token.GetTransform(), "Boss", {0.0f, 0.0f}, {18.0f, 18.0f},
                          UiTemplates::kCoinColor);
    boss.shape = Image::Shape::Circle;
    boss.raycastTarget = false;
    gauge.m_knightMarker = &token;
    gauge.m_markPassedColor = UiTemplates::kCoinColor;
}

// The hand's picture follows its gesture; the card is shown with the game nearly stopped, so
// both keep real time.
void ShowGestures(Image& image, SkeletonAnimation& skeleton, bool bIdleForms) {
    skeleton.unscaledTime = true;
    auto& pose = image.GetGameObject().AddComponent<UISkeletonPose>();
    pose.m_skeleton = Handle<SkeletonAnimation>(&skeleton);
    pose.m_image = &image;
    // Each entry pairs an animation name with the sprite to show for it. The names have to match
    // those the caller added to the skeleton, which is why the skeleton is set up before this
    // call.
    pose.m_poses = {{"touch", kHandTouchSprite, 1.0f, 0.06f, false},
                    {"untouch", kHandReleaseSprite, 1.0f, 0.06f, false}};
    // Only the hand hint asks for the idle forms; the card's skeleton has just the two gestures.
    if (bIdleForms) {
        pose.m_poses.push_back({"touch_idle", kHandTouchSprite, 1.0f, 0.03f, false});
        pose.m_poses.push_back({"untouch_idle", kHandReleaseSprite, 1.0f, 0.03f, false});
    }
}

// Above the knight, who climbs about 600 px under the centre of the play view: the hint must
// not hide what it teaches.
void BuildHandHint(Transform& overlay, UIIngamePanel& ingame) {
    GameObject* hint = Box(overlay, "HandHint", {0.0f, -60.0f}, {700.0f, 500.0f});
    Image& hand =
        Sprite(hint->GetTransform(), "Hand", {0.0f, 60.0f}, {200.0f, 260.0f}, kHandSprite);
    auto& skeleton = hand.GetGameObject().AddComponent<SkeletonAnimation>();
    // The four names cover both gestures and the idle form of each. ShowGestures below maps all of
    // them to pictures.
    skeleton.AddAnimation("touch", 0.4f).AddAnimation("untouch", 0.4f);
    skeleton.AddAnimation("touch_idle", 0.8f).AddAnimation("untouch_idle", 0.8f);
    ingame.m_skeletonHandTuto = Handle<SkeletonAnimation>(&skeleton);
    ShowGestures(hand, skeleton, true);
    ingame.m_text_handTuto = &Label(hint->GetTransform(), "Caption", {0.0f, -170.0f},
                                    {700.0f, 110.0f}, UIIngamePanel::kHoldKey, 64.0f);
}

void BuildCard(Transform& overlay, UIIngamePanel& ingame) {
    Image& card = Picture(overlay, "Card", {0.0f, 80.0f}, {780.0f, 900.0f}, kCardColor);
    card.shape = Image::Shape::RoundedRect;
    // The card comes up while the game stands almost still: it animates on real time.
    card.GetGameObject().AddComponent<Animator>(PopUpController()).updateMode =
        AnimatorUpdateMode::UnscaledTime;
    Transform& t = card.GetTransform();
    Image& picture = Sprite(t, "Picture", {0.0f, 140.0f}, {300.0f, 380.0f}, kHandSprite);
    auto& skeleton = picture.GetGameObject().AddComponent<SkeletonAnimation>();
    // The same gestures as in the hint, but at 0.8 s they last twice as long.
    skeleton.AddAnimation("touch", 0.8f).AddAnimation("untouch", 0.8f);
    ingame.m_skeletonPopupTuto = Handle<SkeletonAnimation>(&skeleton);
    ShowGestures(picture, skeleton, false);
    Text& caption =
        Label(t, "Caption", {0.0f, -160.0f}, {700.0f, 130.0f}, UIIngamePanel::kHoldKey, 72.0f);
    caption.color = kCardTextColor;
    ingame.m_text_popupTuto = &caption;
    // The click goes to ConfirmTutorial through Call. The button has an Animator of its own
    // besides the card's, so the two can bounce at different moments.
    Button& confirm =
        MakeButton(t, "ConfirmButton", {0.0f, -340.0f}, {360.0f, 130.0f}, "UIOK",
                   UiTemplates::kButtonColor, Call(ingame, &UIIngamePanel::ConfirmTutorial));
    confirm.GetGameObject().AddComponent<Animator>(PopUpController()).updateMode =
        AnimatorUpdateMode::UnscaledTime;
    ingame.m_tutoConfirmBtn = &confirm.GetTransform();
}

// Builds one prize with its children in the order highlight, content, taken cover, so the cover
// lies over picture and amount. Highlight and cover start hidden, the picture starts as the coin
// and the amount starts empty.
void BuildPrizeSlot(Transform& ring, UIRoulette& roulette, int i, glm::vec2 position) {
    Image& slot = Picture(ring, fmt::format("Prize{}", i), position, kPrizeSlotSize, kSlotColor);
    slot.shape = Image::Shape::RoundedRect;
    Transform& t = slot.GetTransform();
    // 24 larger than the slot, so a rim of 12 shows on every side.
    Image& highlight =
        Picture(t, "Highlight", {0.0f, 0.0f}, kPrizeSlotSize + glm::vec2(24.0f), kHighlightColor);
    highlight.shape = Image::Shape::RoundedRect;
    highlight.GetGameObject().SetActive(false);
    // The highlight is drawn behind the slot, as a glowing rim.
    highlight.GetTransform().SetAsFirstSibling();
    // Picture and amount share one parent, so they can be moved or hidden as a unit without
    // touching the slot's background.
    GameObject* content = Box(t, "Content", {0.0f, 0.0f}, kPrizeSlotSize);
    Sprite(content->GetTransform(), "Picture", {0.0f, 20.0f}, {150.0f, 150.0f}, kCoinSprite);
    Label(content->GetTransform(), "Amount", {0.0f, -85.0f}, {240.0f, 70.0f}, "", 52.0f);
    Image& taken = Picture(t, "Taken", {0.0f, 0.0f}, kPrizeSlotSize, kTakenColor);
    taken.shape = Image::Shape::RoundedRect;
    taken.GetGameObject().SetActive(false);
    // The entry index is the slot's place on the ring, so i has to stay below
    // UIRoulette::kSlotCount.
    roulette.m_prizeTransform[static_cast<std::size_t>(i)] = &t;
}

// iSlot is the place within one grid, counted from 0, and iItem the number across both grids,
// counted from 1. Slot 3 is item 7 among the outfits and item 8 among the shields.
Transform* BuildSkinSlot(Transform& grid, UISkinPanel& skins, int iSlot, int iItem, bool bOutfit) {
    // Slots run left to right, then down. Slot 7 gives row 1 and column 2, so it sits at (0,
    // -100); slot 5 starts that row at x -390. Only two rows have a height of their own: a third
    // would land on the second.
    const int row = iSlot / kGridColumns;
    const int column = iSlot % kGridColumns;
    const glm::vec2 position{(static_cast<float>(column) - 2.0f) * 195.0f,
                             row == 0 ? 100.0f : -100.0f};
    Image& slot = Picture(grid, fmt::format("Slot{}", iSlot), position, kSkinSlotSize, kSlotColor);
    slot.shape = Image::Shape::RoundedRect;
    Transform& t = slot.GetTransform();
    Sprite(t, "Picture", {0.0f, 0.0f}, kSkinSlotSize - glm::vec2(30.0f), SkinItemSprite(iItem));
    // The mark is 12 larger than the slot and lies over the picture, so its alpha is lowered to
    // 0.45 to keep the item visible. It lets the pointer through and starts hidden.
    Image& mark =
        Picture(t, "Mark", {0.0f, 0.0f}, kSkinSlotSize + glm::vec2(12.0f), kHighlightColor);
    mark.sprite.clear();
    mark.shape = Image::Shape::RoundedRect;
    mark.color.w = 0.45f;
    mark.raycastTarget = false;
    mark.GetGameObject().SetActive(false);
    // Unlike the mark, the lock is left active: a new slot looks locked until something hides the
    // cover.
    Image& lock = Picture(t, "Lock", {0.0f, 0.0f}, kSkinSlotSize, kTakenColor);
    lock.shape = Image::Shape::RoundedRect;
    Sprite(lock.GetTransform(), "LockIcon", {0.0f, 0.0f}, {80.0f, 80.0f}, kLockSprite)
        .raycastTarget = false;
    Button& button = slot.GetGameObject().AddComponent<Button>();
    button.targetGraphic = Handle<Graphic>(&slot);
    Handle<UISkinPanel> handle(&skins);
    // Both grids share this handler. The captured flag decides which selection is called, and the
    // index passed on is the one within the grid, not the item number.
    button.onClick.Subscribe([handle, iSlot, bOutfit] {
        if (UISkinPanel* panel = handle.Get())
            bOutfit ? panel->SelectSkin(iSlot) : panel->SelectShieldSkin(iSlot);
    });
    return &t;
}

// The table's row named after a language holds its own name in every column.
std::string NativeName(const std::string& language) {
    // A language without a row in the table is shown by the raw name it is listed under.
    return Localization::HasKey(language) ? Localization::Translate(language) : language;
}

}  // namespace

// Gives other screens the same sprites without building a panel. Calling it before or after the
// builders is harmless, because Define skips names that exist.
void DefineSharedSprites() {
    DefineSprites();
}

std::string SkinItemSprite(int iNumber) {
    // Padded to two digits: item 3 gives "skin_item_03". DefineSprites stores the pictures under
    // these same names, so both sides have to go through this function.
    return fmt::format("skin_item_{:02}", iNumber);
}

bool IsOutfitItem(int iNumber) {
    // Odd numbers are outfits: 1, 3, 5 and so on. The shield that belongs to the same grid place
    // has the next even number.
    return iNumber % 2 == 1;
}

int GridIndexOfItem(int iNumber) {
    // Integer division folds each pair into one index: 1 and 2 give 0, 19 and 20 give 9. It does
    // not check the range, so the caller has to pass a valid item number.
    return (iNumber - 1) / 2;
}

glm::vec4 ItemColor(int iGridIndex) {
    // An index outside the palette is logged and answered with the first colour, so the caller
    // gets a usable value instead of a read past the array.
    if (iGridIndex < 0 || iGridIndex >= kGridSlots) {
        Log::Error("PanelBuilders: no item colour {}", iGridIndex);
        return kPalette[0];
    }
    return kPalette[static_cast<std::size_t>(iGridIndex)];
}

// Stars and meter are added before the tutorial overlay, so the overlay is drawn over them.
UIIngamePanel& BuildInGamePanel(Transform* panel) {
    BuildScope scope;
    DefineSprites();
    auto& ingame = panel->GetGameObject().AddComponent<UIIngamePanel>();
    BuildStars(*panel, ingame);
    BuildCastleMeter(*panel);

    // The overlay's children in the order of `TutorialChildren`: shade, hand hint, card.
    GameObject* overlay = Stretched(*panel, "Tutorial");
    overlay->AddComponent<CanvasGroup>();
    Image& shade = Picture(overlay->GetTransform(), "Shade", {0.0f, 0.0f}, {0.0f, 0.0f},
                           UiTemplates::kPanelShade);
    RectTransform::Of(shade.GetGameObject()).Stretch();
    // The shade only darkens; without this it would catch taps meant for what lies behind it.
    shade.raycastTarget = false;
    BuildHandHint(overlay->GetTransform(), ingame);
    BuildCard(overlay->GetTransform(), ingame);
    // Hides shade, hint and card together. The three stay active themselves, so switching the
    // overlay on brings up whichever of them has not been hidden separately.
    overlay->SetActive(false);
    ingame.m_objTutorial = &overlay->GetTransform();
    return ingame;
}

// Puts the component on the panel, fills its sprite lists, then builds the ring, the twinkle and
// the two buttons. onNext becomes the click handler of the next button, so the caller decides what
// follows the roulette.
UIRoulette& BuildRoulettePanel(Transform* panel, std::function<void()> onNext) {
    BuildScope scope;
    DefineSprites();
    auto& roulette = panel->GetGameObject().AddComponent<UIRoulette>();
    roulette.m_sprite_coin = kCoinSprite;
    // Item n ends up at index n - 1 of the list, so the numbers have to be added in ascending
    // order.
    for (int n = 1; n <= SkinManager::kSkinCount; ++n)
        roulette.m_sprite_skins.push_back(SkinItemSprite(n));
    // The names repeat the format used in DefineSprites; changing one without the other would
    // leave the button without its picture.
    for (int i = 0; i < UIRoulette::kMaxTries; ++i)
        roulette.m_sprites_button.push_back(fmt::format("ui_spin_button_{}", i));

    GameObject* ring = Box(*panel, "Ring", {0.0f, 150.0f}, {900.0f, 900.0f});
    // Clockwise from the top: slot 0 above, 1 right, 2 below, 3 left. At 290 from the centre a 250
    // wide slot reaches out to 415, inside the ring's half size of 450.
    constexpr std::array<glm::vec2, UIRoulette::kSlotCount> kSpots{
        {{0, 290}, {290, 0}, {0, -290}, {-290, 0}}};
    for (int i = 0; i < UIRoulette::kSlotCount; ++i)
        BuildPrizeSlot(ring->GetTransform(), roulette, i, kSpots[static_cast<std::size_t>(i)]);

    Image& twinkle = Sprite(*panel, "Twinkle", {0.0f, 0.0f}, {320.0f, 320.0f}, kStarSprite);
    twinkle.raycastTarget = false;
    twinkle.color = {1.0f, 0.95f, 0.6f, 0.8f};
    auto& sparkle = twinkle.GetGameObject().AddComponent<SkeletonAnimation>();
    // Registers the three animations by name. The object starts hidden, so nothing is seen until
    // it is activated.
    sparkle.AddAnimation("off", 0.1f).AddAnimation("get_twinkle", 0.6f).AddAnimation("idle", 1.2f);
    twinkle.GetGameObject().SetActive(false);
    roulette.m_skeleton_twinkle = Handle<SkeletonAnimation>(&sparkle);

    GameObject* buttons = Box(*panel, "Buttons", {0.0f, -520.0f}, {560.0f, 150.0f});
    // Takes the first picture of the list filled above, which therefore has to come first and hold
    // at least one entry.
    Image& spinImage = Sprite(buttons->GetTransform(), "SpinButton", {0.0f, 0.0f}, {560.0f, 150.0f},
                              roulette.m_sprites_button[0]);
    spinImage.preserveAspect = false;
    // The badge lets the pointer through, so a tap on it still lands on the spin button.
    Sprite(spinImage.GetTransform(), "VideoBadge", {-220.0f, 0.0f}, {90.0f, 90.0f}, kBadgeSprite)
        .raycastTarget = false;
    Label(spinImage.GetTransform(), "SpinLabel", {30.0f, 0.0f}, {400.0f, 150.0f}, "UISpin", 60.0f);
    Button& spin = spinImage.GetGameObject().AddComponent<Button>();
    spin.targetGraphic = Handle<Graphic>(&spinImage);
    spin.onClick.Subscribe(Call(roulette, &UIRoulette::RouletteGo));
    // This is the box around the spin button, not the button itself; hiding it takes the badge and
    // label away too.
    roulette.m_transform_buttons = &buttons->GetTransform();

    // Stands 200 below the spin button in its own place and outside the buttons box, so either can
    // be shown without the other. It starts hidden.
    Button& next = MakeButton(*panel, "NextButton", {0.0f, -720.0f}, {560.0f, 150.0f}, "UIClaim",
                              UiTemplates::kButtonColor, std::move(onNext));
    next.GetGameObject().SetActive(false);
    roulette.m_transform_nextButton = &next.GetTransform();
    return roulette;
}

UISkinPanel& BuildSkinPanel(Transform* panel) {
    BuildScope scope;
    DefineSprites();
    auto& skins = panel->GetGameObject().AddComponent<UISkinPanel>();
    GameObject* outfits = Box(*panel, "Outfits", {0.0f, 300.0f}, {1000.0f, 400.0f});
    Text& outfitsCaption = Label(outfits->GetTransform(), "Caption", {0.0f, 250.0f},
                                 {600.0f, 90.0f}, "UIKnight", 56.0f);
    GameObject* shields = Box(*panel, "Shields", {0.0f, -260.0f}, {1000.0f, 400.0f});
    Text& shieldsCaption = Label(shields->GetTransform(), "Caption", {0.0f, 250.0f},
                                 {600.0f, 90.0f}, "UIShield", 56.0f);
    // The captions sit behind the slots so that child n of a grid stays slot n.
    std::array<Transform*, kGridSlots> outfitSlots{};
    std::array<Transform*, kGridSlots> shieldSlots{};
    // Slot i holds item 2i + 1 among the outfits and 2i + 2 among the shields, the reverse of
    // GridIndexOfItem. The slots are created in index order, which fixes their order as children.
    for (int i = 0; i < kGridSlots; ++i) {
        outfitSlots[static_cast<std::size_t>(i)] =
            BuildSkinSlot(outfits->GetTransform(), skins, i, 2 * i + 1, true);
        shieldSlots[static_cast<std::size_t>(i)] =
            BuildSkinSlot(shields->GetTransform(), skins, i, 2 * i + 2, false);
    }
    outfitsCaption.GetTransform().SetAsLastSibling();
    shieldsCaption.GetTransform().SetAsLastSibling();
    // Lists the slots by item number across both grids. Item 4 is a shield with grid index 1, so
    // entry 3 points to the second shield slot.
    for (int n = 1; n <= SkinManager::kSkinCount; ++n) {
        const auto& grid = IsOutfitItem(n) ? outfitSlots : shieldSlots;
        skins.m_transform_skinOrder[static_cast<std::size_t>(n - 1)] =
            grid[static_cast<std::size_t>(GridIndexOfItem(n))];
    }
    skins.m_transform_skins = &outfits->GetTransform();
    skins.m_transform_shields = &shields->GetTransform();
    // On a dark plate, so the hint reads over grass and stone alike.
    Image& hint = Picture(*panel, "WinHint", {0.0f, -612.0f}, {1020.0f, 225.0f}, kHintPlateColor);
    hint.shape = Image::Shape::RoundedRect;
    // The plate is only a background and must not catch taps.
    hint.raycastTarget = false;
    skins.m_text_winHint = &Label(hint.GetTransform(), "HowToWin", {0.0f, 42.0f}, {1000.0f, 130.0f},
                                  UISkinPanel::kWinHintKey, 40.0f);
    // Has no key, because the line contains a number; it starts with the text made for 12.
    Text& night = Label(hint.GetTransform(), "NextNight", {0.0f, -62.0f}, {1000.0f, 80.0f}, "",
                        50.0f, UISkinPanel::NextNightText(12));
    night.color = UiTemplates::kCoinColor;
    night.bold = true;
    skins.m_text_nextNight = &night;
    return skins;
}

void BuildOptionSwitches(Transform* panel) {
    BuildScope scope;
    DefineSprites();
    // One row of the options: the object name, the key of the caption, the setting it switches and
    // its height on the panel. A further switch needs one more entry in the list below.
    struct Switch {
        const char* name;
        const char* key;
        UIToggle::SWITCH_CATEGORY category;
        float y;
    };
    for (const Switch& s :
         {Switch{"Sound", "UISound", UIToggle::SWITCH_CATEGORY::SOUND, 420.0f},
          Switch{"Vibrate", "UIVibration", UIToggle::SWITCH_CATEGORY::VIBRATE, 300.0f}}) {
        GameObject* row = Box(*panel, fmt::format("{}Row", s.name), {0.0f, s.y}, {640.0f, 110.0f});
        Label(row->GetTransform(), "Caption", {-120.0f, 0.0f}, {380.0f, 110.0f}, s.key, 56.0f);
        Image& image =
            Sprite(row->GetTransform(), s.name, {200.0f, 0.0f}, {180.0f, 90.0f}, kToggleOnSprite);
        image.preserveAspect = false;
        // The toggle sits on the image it changes and holds both pictures itself. The image starts
        // with the on picture, whatever the setting is at this point.
        auto& toggle = image.GetGameObject().AddComponent<UIToggle>();
        toggle.m_sprite_on = kToggleOnSprite;
        toggle.m_sprite_off = kToggleOffSprite;
        toggle.m_sprite = &image;
        toggle.m_switchCategory = s.category;
        Button& button = image.GetGameObject().AddComponent<Button>();
        button.targetGraphic = Handle<Graphic>(&image);
        // A tap on the image calls Toggle on the component of the same row, so the two rows work
        // independently and the function has nothing to return.
        button.onClick.Subscribe(Call(toggle, &UIToggle::Toggle));
    }
}

UILocalPanel& BuildLanguageList(Transform* panel) {
    BuildScope scope;
    DefineSprites();
    auto& local = panel->GetGameObject().AddComponent<UILocalPanel>();
    // Index 0 is the ordinary row and index 1 the chosen one, so the order of the two matters.
    local.m_sprite_buttons = {kLanguageSprite, kLanguageSelectedSprite};
    GameObject* list = Box(*panel, "Languages", {0.0f, 0.0f}, {900.0f, 800.0f});
    const std::vector<std::string> languages = Localization::Languages();
    Handle<UILocalPanel> handle(&local);
    // Creates one row per language in the order of the list, so child i of the content is language
    // i.
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const std::string& language = languages[i];
        // Two columns filled left to right, with rows 130 apart: entry 0 is at (-220, 360), entry
        // 1 at (220, 360) and entry 5 at (220, 100).
        const glm::vec2 position{i % 2 == 0 ? -220.0f : 220.0f,
                                 360.0f - 130.0f * static_cast<float>(i / 2)};
        Image& image =
            Sprite(list->GetTransform(), language, position, {420.0f, 110.0f}, kLanguageSprite);
        image.preserveAspect = false;
        // A language is listed under its own name, whatever the current language; the name
        // keeps clear of the mark of the chosen one at the right end.
        Label(image.GetTransform(), "Name", {-40.0f, 0.0f}, {310.0f, 110.0f}, "", 48.0f,
              NativeName(language));
        // The check mark is added after the name and starts hidden on every row, so no language
        // looks chosen until one is marked.
        Sprite(image.GetTransform(), "Check", {170.0f, 0.0f}, {60.0f, 60.0f}, kStarSprite)
            .GetGameObject()
            .SetActive(false);
        Button& button = image.GetGameObject().AddComponent<Button>();
        button.targetGraphic = Handle<Graphic>(&image);
        // The name is captured by value, so the handler keeps its own copy after the local list is
        // gone. The handle makes a tap do nothing once the panel no longer exists.
        button.onClick.Subscribe([handle, language] {
            if (UILocalPanel* panel = handle.Get()) panel->SetLocal(language);
        });
    }
    local.m_trans_langContents = &list->GetTransform();
    return local;
}

}  // namespace sc::PanelBuilders
