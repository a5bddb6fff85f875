/*
 * Builds the master scene's screens in code and hands the finished parts to the components that
 * drive them. `BuildMasterPanels` makes a "Panels" object whose children stand in
 * `MASTER_UI_PANEL` order, because panels are then picked by enum value as child index. Button
 * callbacks come from the shared `Wiring` and go to the run controller or the UI manager.
 * `BuildPausePanel` adds the pause card and the key-focus frame; the frame looks "Panels" up by
 * name, so it has to run after `BuildMasterPanels`, on the same parent. Later siblings draw over
 * earlier ones, so the order of building is also the order of layers.
 */
#include "scenes/master_scene_panels.h"

#include <array>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/death_cause.h"
#include "common/palette.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/master_manager.h"
#include "flow/master_ui_manager.h"
#include "gameplay/fever_gauge.h"
#include "gameplay/player.h"
#include "scenes/celebration_builder.h"
#include "scenes/master_scene_art.h"
#include "scenes/panel_builders.h"
#include "scenes/ui_templates.h"
#include "ui/ui_back_key.h"
#include "ui/ui_death_cause.h"
#include "ui/ui_ingame_panel.h"
#include "ui/ui_key_focus.h"
#include "ui/ui_main_lobby_panel.h"
#include "ui/ui_no_thanks.h"
#include "ui/ui_pause_panel.h"
#include "ui/ui_revive_panel.h"
#include "ui/ui_skeleton_pose.h"
#include "ui/ui_stage.h"
#include "ui/uifx.h"

namespace sc {

namespace {

using UiTemplates::Label;
using UiTemplates::MakeButton;
using UiTemplates::Panel;
using UiTemplates::Picture;

// The title box is 160 high, so it covers 620 to 780 above the centre; cards and content that
// share a panel with it have to end below 620.
constexpr float kTitleY = 700.0f;
// The pause card: from under the play screen's stage label down below the lobby button; the
// title sits in its top edge, above the switch rows (at 420 and 300 on the screen).
constexpr glm::vec2 kPauseCardCentre{0.0f, 180.0f};
// Around its centre at 180 the card runs from -280 to 640, which leaves 65 units under the lobby
// button, whose lower edge is at -215.
constexpr glm::vec2 kPauseCardSize{820.0f, 920.0f};
// Measured from the card's centre, not the screen's: 180 + 365 puts the title at 545, and its 120
// high box ends at 605, inside the card's top edge at 640.
constexpr float kPauseTitleY = 365.0f;
constexpr glm::vec4 kPauseCardColor{0.14f, 0.16f, 0.24f, 0.94f};
// The keys' focus: a warm gold that reads on every button colour and sky.
constexpr glm::vec4 kFocusFrameColor{1.0f, 0.84f, 0.25f, 1.0f};
// The skin grids and the credits' lines each sit on one card of the pause card's colour, so
// neither the lobby knight nor the tower behind shows through them.
constexpr glm::vec2 kSkinCardCentre{0.0f, 68.0f};
// Runs from -477 to 613, so the top edge stops 7 units short of the title's box.
constexpr glm::vec2 kSkinCardSize{1040.0f, 1090.0f};
constexpr glm::vec2 kCreditCardCentre{0.0f, 75.0f};
// Runs from -225 to 375. The game name reaches up to 370 and the thanks line down to -200, so a
// line moved or added outside that range would leave the card.
constexpr glm::vec2 kCreditCardSize{980.0f, 600.0f};
// The stage line's box, and in play the drop of its centre from the top edge: its top keeps
// clear of the coin counter's row (80 down, 100 high) and its bottom of the inset view's frame.
constexpr glm::vec2 kStageLineSize{600.0f, 110.0f};
// With the 110 high box the line covers 135 to 245 below the top edge.
constexpr float kPlayStageLineDrop = 190.0f;
// As wide as the narrowest screen leaves (9:21 is 943 units wide), with a margin each side.
constexpr float kPreviewCaptionWidth = 860.0f;
// Share of the normal font size that a long level name may shrink to: 84 goes down to 42 in the
// lobby, 64 to 32 in play.
constexpr float kPreviewCaptionMinScale = 0.5f;
// Wide enough for most two-word labels ("Смотреть видео", "x3 einsammeln") on one line.
constexpr glm::vec2 kWideButton{640.0f, 150.0f};
// Wide enough for the longest translations ("Schließen", "Настройки", "Apparences") to read
// at four fifths of their size or more.
constexpr glm::vec2 kSmallButton{300.0f, 120.0f};
constexpr glm::vec2 kLobbyButton{320.0f, 120.0f};
// The side buttons' inner edges stand at 190 and the middle button ends at 160, so 30 units
// separate neighbours; a wider `kLobbyButton` needs a larger offset here.
constexpr float kLobbyButtonX = 350.0f;
constexpr glm::vec2 kClaimButton{480.0f, 168.0f};
constexpr glm::vec2 kLinkSize{640.0f, 110.0f};
constexpr float kLinkFontSize = 60.0f;
constexpr glm::vec4 kSunsetButtonColor{0.98f, 0.55f, 0.32f, 1.0f};
using Palette::kFeverFillColor;
using Palette::kGaugeBackColor;
constexpr glm::vec4 kReviveColor{0.45f, 0.85f, 1.0f, 1.0f};
using Palette::kWhite;
constexpr glm::vec4 kReviveFaceColor{0.12f, 0.16f, 0.3f, 1.0f};

// Large and centred: the inset view of the enemy is put away while any panel but play shows.
Text& Title(Transform& panel, const std::string& key) {
    return Label(panel, "Title", {0.0f, kTitleY}, {900.0f, 160.0f}, key, 96.0f);
}

// The zero size is a placeholder, and `Stretch` is what makes the shade cover the panel. Call it
// before adding the panel's content, or it dims that content as well.
void Shade(Transform& panel) {
    Image& shade = Picture(panel, "Shade", {0.0f, 0.0f}, {0.0f, 0.0f}, UiTemplates::kPanelShade);
    RectTransform::Of(shade.GetGameObject()).Stretch();
}

// Belongs between `Shade` and the content: earlier and the shade would darken it, later and it
// would hide what it should back.
void Card(Transform& panel, glm::vec2 centre, glm::vec2 size) {
    Image& card = Picture(panel, "Card", centre, size, kPauseCardColor);
    card.shape = Image::Shape::RoundedRect;
    // The card is scenery, so it must not catch presses meant for something else.
    card.raycastTarget = false;
}

// The caption ends and the number starts a space apart, so "Stage 3" reads as one line
// whatever the caption's length in the language shown.
GameObject& StageLabel(Transform& parent, glm::vec2 position, float fontSize) {
    // The holder is returned so that a caller can anchor the whole line elsewhere, as
    // `PlayStageLabel` does; caption, number and preview are placed relative to it.
    GameObject* holder = UiTemplates::Box(parent, "Stage", position, kStageLineSize);
    Text& caption = Label(holder->GetTransform(), "StageCaption", {-120.0f, 0.0f},
                          {360.0f, kStageLineSize.y}, "UIStage", fontSize);
    // Right-aligned in a box from -300 to 60, while the number is left-aligned in one from 80 to
    // 280. The 20 units between the boxes are the space between the words, so moving or resizing
    // one box means adjusting the other.
    caption.alignment = Text::Anchor::MiddleRight;
    Text& number = Label(holder->GetTransform(), "StageNumber", {180.0f, 0.0f},
                         {200.0f, kStageLineSize.y}, "", fontSize);
    number.alignment = Text::Anchor::MiddleLeft;
    // The level editor's preview names its level here in place of the stage: on two lines or
    // smaller when the name is long, and cut with an ellipsis past that.
    Text& preview = Label(holder->GetTransform(), "PreviewCaption", {0.0f, 0.0f},
                          {kPreviewCaptionWidth, kStageLineSize.y}, "UIPreview", fontSize);
    preview.resizeTextForBestFit = true;
    preview.resizeTextMinSize = fontSize * kPreviewCaptionMinScale;
    // It lies across the same box as the caption and the number, so it starts hidden to keep them
    // from printing over each other.
    preview.GetGameObject().SetActive(false);
    auto& stage = holder->AddComponent<UIStage>();
    stage.m_textStage = &number;
    stage.m_textCaption = &caption;
    stage.m_textPreview = &preview;
    return *holder;
}

// In play the stage line hangs from the top edge, centred, in the band between the coin
// counter's row and the inset view's frame, on a tall screen as on a short one.
void PlayStageLabel(Transform& play) {
    // The zero position is provisional, as the anchors set next change what a position is measured
    // from.
    RectTransform& line = RectTransform::Of(StageLabel(play, {0.0f, 0.0f}, 64.0f));
    line.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Set after the anchors, so it counts from the middle of the top edge; the minus sign takes
    // the line down into the screen.
    line.SetAnchoredPosition({0.0f, -kPlayStageLineDrop});
}

// The occupy map's control, with the badge that pulses while a castle upgrade is affordable.
void BuildOccupyButton(Transform& lobby, Wiring& wiring) {
    // Takes the middle place in the lobby's bottom row, between the skin and option buttons at the
    // same height.
    Button& button = MakeButton(lobby, "OccupyButton", {0.0f, -780.0f}, kLobbyButton, "UIOccupy",
                                UiTemplates::kButtonColor,
                                wiring.Click([](MasterManager& m) { m.ToOccupyScene(); }));
    // Sits on the button's upper right corner: the button's top is 60 above its centre and the
    // badge reaches 82, so it sticks out by 22.
    Image& badge = Picture(button.GetTransform(), "UpgradeBadge", {110.0f, 50.0f}, {64.0f, 64.0f},
                           {0.9f, 0.2f, 0.2f, 1.0f});
    badge.sprite = "ui_upgrade_badge";
    // The colour tints the sprite, so white replaces the red given above and lets the badge show
    // its own colours.
    badge.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // Without this the badge would catch presses on the part of the button it covers.
    badge.raycastTarget = false;
    badge.GetGameObject().SetActive(false);
    // The component goes on the lobby panel rather than on the button, so this function should run
    // once per lobby.
    auto& panel = lobby.GetGameObject().AddComponent<UIMainLobbyPanel>();
    panel.m_objCastleUpgradeNoti = &badge.GetTransform();
    panel.m_occupyButton = &button;
}

// Shows the three kinds of callback used throughout: `Click` reaches the run controller, `Panel`
// the UI manager, and `Open` asks for a panel by its enum value. The extra `true` that some calls
// pass marks the buttons that decline, close or go back.
void BuildLobby(Transform& panels, Wiring& wiring) {
    Transform& lobby = Panel(panels, "MainLobby")->GetTransform();
    StageLabel(lobby, {0.0f, 620.0f}, 84.0f);
    MakeButton(lobby, "StartButton", {0.0f, -560.0f}, kWideButton, "UITapToStart",
               UiTemplates::kButtonColor, wiring.Click([](MasterManager& m) { m.GameStart(); }))
        .keyClicksOnPress = true;
    MakeButton(lobby, "SkinButton", {-kLobbyButtonX, -780.0f}, kLobbyButton, "UISkins",
               UiTemplates::kButtonColor,
               wiring.Panel([](MasterUIManager& ui) { ui.ToSkinPanel(true); }));
    BuildOccupyButton(lobby, wiring);
    MakeButton(lobby, "OptionButton", {kLobbyButtonX, -780.0f}, kLobbyButton, "UIOptions",
               UiTemplates::kButtonColor, wiring.Open(MASTER_UI_PANEL::OPTION));
}

// The stage kind beside the fever bar, in the order of `StageBadgeChildren`.
Transform& BuildStageBadge(Transform& gauge) {
    // The bar's left end is at -360 and the badge's right edge at -368, so the badge stands 8
    // units clear of it.
    Transform& badge =
        UiTemplates::Box(gauge, "StageCategory", {-410.0f, 0.0f}, {84.0f, 84.0f})->GetTransform();
    Image& base = Picture(badge, "Base", {0.0f, 0.0f}, {84.0f, 84.0f}, kGaugeBackColor);
    base.shape = Image::Shape::Circle;
    // "Rare" and "Epic" lie on the same spot over the base. They are found by child position, so a
    // new picture must not be put between or before them.
    Picture(badge, "Rare", {0.0f, 0.0f}, {64.0f, 64.0f}, kWhite).sprite =
        MasterSceneArt::kSunsetBadgeSprite;
    Picture(badge, "Epic", {0.0f, 0.0f}, {64.0f, 64.0f}, kWhite).sprite =
        MasterSceneArt::kNightBadgeSprite;
    // Hiding the parent hides the base and both pictures at once, whatever state each child is in.
    badge.GetGameObject().SetActive(false);
    return badge;
}

// The flame at the bar's end: out between fevers, lit while one runs.
SkeletonAnimation& BuildFeverFlame(Transform& gauge) {
    // Centred 40 units past the bar's right end at 360 and 110 wide, so it overlaps the end by 15
    // and seems to rise from it.
    Image& flame = Picture(gauge, "FeverFlame", {400.0f, 30.0f}, {110.0f, 140.0f}, kWhite);
    flame.sprite = MasterSceneArt::kFlameSprite;
    flame.raycastTarget = false;
    // Transparent from the start, in step with the starting animation "fever_0", whose pose also
    // has no flame.
    flame.color.w = 0.0f;
    auto& skeleton = flame.GetGameObject().AddComponent<SkeletonAnimation>();
    skeleton.AddAnimation("fever_0", 1.0f).AddAnimation("fever_0to1", 0.3f);
    skeleton.AddAnimation("fever_1", 0.4f);
    skeleton.startingAnimation = "fever_0";
    auto& pose = flame.GetGameObject().AddComponent<UISkeletonPose>();
    pose.m_skeleton = Handle<SkeletonAnimation>(&skeleton);
    // The poses are matched to the skeleton's animations by name, so a renamed or added animation
    // has to be changed in both lists.
    pose.m_image = &flame;
    pose.m_poses = {{"fever_0", "", 0.0f, 0.0f, false},
                    {"fever_0to1", "", 1.0f, 0.0f, true},
                    {"fever_1", "", 1.0f, 0.12f, false}};
    return skeleton;
}

// Children in the order the gauge reads them (`FeverGaugeChildren`): back, caption, fill.
void BuildFeverGauge(Transform& play, GameObject* knight) {
    // `knight` may be null or lack a `Player`. The gauge is built all the same, and the flame is
    // simply not handed to anyone.
    GameObject* gauge = UiTemplates::Box(play, "FeverGauge", {0.0f, -860.0f}, {720.0f, 48.0f});
    Image& back =
        Picture(gauge->GetTransform(), "FeverBack", {0.0f, 0.0f}, {720.0f, 48.0f}, kGaugeBackColor);
    back.shape = Image::Shape::RoundedRect;
    Label(gauge->GetTransform(), "FeverCaption", {0.0f, 60.0f}, {400.0f, 60.0f}, "UIFever", 40.0f);
    // 8 units less than the back in each direction, which leaves a border 4 wide around the fill.
    Image& inner = Picture(gauge->GetTransform(), "FeverInner", {0.0f, 0.0f}, {712.0f, 40.0f},
                           kFeverFillColor);
    inner.shape = Image::Shape::RoundedRect;
    inner.fillMethod = Image::FillMethod::Horizontal;
    // The fill is a share from 0 to 1 and starts empty, so no full bar flashes up before the gauge
    // first sets it.
    inner.fillAmount = 0.0f;
    // The badge and the flame are added after the three children that are read by position; put
    // earlier, they would shift those positions.
    Transform& badge = BuildStageBadge(gauge->GetTransform());
    SkeletonAnimation& flame = BuildFeverFlame(gauge->GetTransform());
    gauge->AddComponent<FeverGauge>().m_stageCategory = &badge;
    if (Player* player = knight ? knight->GetComponent<Player>() : nullptr)
        player->m_feverFlame = Handle<SkeletonAnimation>(&flame);
}

// The knight is passed on for the fever gauge alone, which gives his `Player` the flame.
void BuildInGame(Transform& panels, GameObject* knight) {
    Transform& play = Panel(panels, "InGame")->GetTransform();
    PlayStageLabel(play);
    BuildFeverGauge(play, knight);
    PanelBuilders::BuildInGamePanel(&play);
}

void BuildRevive(Transform& panels, Wiring& wiring) {
    GameObject* object = Panel(panels, "Revive");
    Transform& panel = object->GetTransform();
    Shade(panel);
    Title(panel, "UIRevive");
    // The countdown is three stacked discs rather than a true ring. Sizes of 500, 480 and 400
    // leave a dark rim 10 wide and a coloured band 40 wide, so the back, gauge and face must be
    // created in this order.
    Image& ring =
        Picture(panel, "ReviveTimerBack", {0.0f, 200.0f}, {500.0f, 500.0f}, kGaugeBackColor);
    ring.shape = Image::Shape::Circle;
    Image& gauge =
        Picture(panel, "ReviveTimerGauge", {0.0f, 200.0f}, {480.0f, 480.0f}, kReviveColor);
    gauge.shape = Image::Shape::Circle;
    // The disc is swept as a full turn with its start at the top, like a clock; the face above
    // covers its middle, so what the player sees is an arc.
    gauge.fillMethod = Image::FillMethod::Radial360;
    gauge.fillOrigin = static_cast<int>(Image::FillOrigin::Top);
    Image& face =
        Picture(panel, "ReviveTimerFace", {0.0f, 200.0f}, {400.0f, 400.0f}, kReviveFaceColor);
    face.shape = Image::Shape::Circle;
    // The angel shield is the player's own first shield, drawn over the countdown ring.
    Image& angel =
        Picture(panel, "AngelShield", {0.0f, 200.0f}, {300.0f, 300.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    angel.sprite = PanelBuilders::SkinItemSprite(2);
    angel.preserveAspect = true;
    // The shield is a picture over the ring and not a control, so presses ignore it.
    angel.raycastTarget = false;
    auto& shield = angel.GetGameObject().AddComponent<SkeletonAnimation>();
    shield.AddAnimation("on", 0.6f).AddAnimation("idle", 1.2f);
    // Gets the two parts that move, the shield's skeleton and the gauge; the back and the face
    // stay as built.
    auto& revive = object->AddComponent<UIRevivePanel>();
    revive.m_skeletonAngelShield = &shield;
    revive.m_reviveTimerGauge = &gauge;
    MakeButton(panel, "WatchVideoButton", {0.0f, -300.0f}, kWideButton, "UIWatchVideo",
               UiTemplates::kVideoButtonColor, wiring.Click([](MasterManager& m) { m.Revive(); }));
    // Declining opens the game over panel, so a refused offer still leads through the cause of
    // death and the way back to the lobby.
    Button& decline =
        MakeButton(panel, "NoThanksButton", {0.0f, -520.0f}, kLinkSize, "UINoThanks",
                   UiTemplates::kQuietButtonColor, wiring.Open(MASTER_UI_PANEL::GAMEOVER, true));
    // A plain text link, so the offer is what the eye meets first. One line high, so that a
    // long translation shrinks instead of breaking onto a second line.
    decline.GetGameObject().GetComponent<Image>()->color.w = 0.0f;
    // The label is looked up by the button's name plus "Label". If the button is renamed the
    // lookup finds nothing, and the text quietly keeps the template's font size.
    if (Transform* label = decline.GetTransform().Find("NoThanksButtonLabel"))
        label->GetGameObject().GetComponent<Text>()->fontSize = kLinkFontSize;
    decline.GetGameObject().AddComponent<UINoThanks>();
}

// Makes one pair of claim buttons. Both groups of the clear panel use the same place, so just one
// should show at a time; they differ in name and in the colour of the plain claim button, while
// the callbacks are the same.
void BuildClaimGroup(Transform& panel, const char* name, glm::vec4 color, Wiring& wiring) {
    Transform& group =
        UiTemplates::Box(panel, name, {0.0f, -420.0f}, {900.0f, 400.0f})->GetTransform();
    // Positions are relative to the group at -420, so this button stands at -340 on the panel and
    // the plain one at -540, with 41 units between them.
    MakeButton(group, "ClaimX3Button", {0.0f, 80.0f}, kWideButton, "UIClaimX3",
               UiTemplates::kVideoButtonColor,
               wiring.Panel([](MasterUIManager& ui) { ui.GetCoin(true); }));
    MakeButton(group, "ClaimButton", {0.0f, -120.0f}, kClaimButton, "UIClaim", color,
               wiring.Panel([](MasterUIManager& ui) { ui.GetCoin(false); }));
}

// The order of the calls matters here: the claim groups are picked up by counting back from the
// last child.
void BuildClear(Transform& panels, Wiring& wiring, MasterUIManager& ui) {
    Transform& panel = Panel(panels, "Clear")->GetTransform();
    Shade(panel);
    Title(panel, "UIClear");
    Text& reward = Label(panel, "RewardText", {60.0f, 160.0f}, {500.0f, 160.0f}, "", 110.0f, "0");
    reward.color = UiTemplates::kCoinColor;
    // A child of the reward text, so it moves and hides with it. Its -260 is measured from the
    // text at 60, which puts the coin at -200 on the panel.
    Image& coin =
        Picture(reward.GetTransform(), "RewardCoin", {-260.0f, 0.0f}, {110.0f, 110.0f}, kWhite);
    coin.sprite = MasterSceneArt::kCoinSprite;
    // Under the claim buttons, which stay the panel's last two children.
    CelebrationBuilder::Build(panel, {{0.0f, 160.0f}, {-260.0f, 300.0f}, {260.0f, 300.0f}});
    BuildClaimGroup(panel, "ClaimGroup", UiTemplates::kButtonColor, wiring);
    BuildClaimGroup(panel, "SunsetClaimGroup", kSunsetButtonColor, wiring);
    ui.m_UI_StageClear = &panel;
    ui.m_text_coinReward = &reward;
    // With nine children these are numbers 7 and 8, the plain group and then the sunset one.
    // Anything added to the panel after the groups, or a swap of the two calls, would put the
    // wrong object in these fields.
    ui.m_stageClear_claim = panel.GetChild(panel.ChildCount() - 2);
    ui.m_stageClear_sunsetUI = panel.GetChild(panel.ChildCount() - 1);
}

// The rectangle is left, bottom, right, top as shares of the picture, with y growing upwards. The
// arrow's shaft, 0.46 to 0.54 by 0.14 to 0.86, comes out about 18 wide and 166 high on the 230
// unit picture.
SpriteLayer CauseLayer(QuadShape shape, glm::vec4 color, glm::vec4 rect, float param = 0.0f) {
    return SpriteLayer{shape, color, rect, param};
}

// The pictures of what ended a run: the shot falling as it struck, the trap that caught.
void DefineCauseSprites() {
    // Later layers cover earlier ones, so the large shapes come first: the cannonball's glow, then
    // the iron ball that leaves a rim of it, then the highlight.
    const glm::vec4 wood{0.55f, 0.36f, 0.18f, 1.0f}, darkWood{0.32f, 0.2f, 0.1f, 1.0f};
    const glm::vec4 steel{0.8f, 0.82f, 0.88f, 1.0f}, feather{0.92f, 0.92f, 0.95f, 1.0f};
    const glm::vec4 glow{1.0f, 0.42f, 0.12f, 1.0f}, iron{0.16f, 0.14f, 0.14f, 1.0f};
    const std::pair<const char*, std::vector<SpriteLayer>> sprites[] = {
        {DeathCauseSprite(DeathCause::Arrow),
         {CauseLayer(QuadShape::Solid, wood, {0.46f, 0.14f, 0.54f, 0.86f}),
          CauseLayer(QuadShape::Triangle, steel, {0.36f, 0.78f, 0.64f, 1.0f}),
          CauseLayer(QuadShape::Triangle, feather, {0.3f, 0.0f, 0.48f, 0.24f}),
          CauseLayer(QuadShape::Triangle, feather, {0.52f, 0.0f, 0.7f, 0.24f})}},
        {DeathCauseSprite(DeathCause::Barrel),
         {CauseLayer(QuadShape::RoundedRect, wood, {0.2f, 0.08f, 0.8f, 0.92f}, 0.35f),
          CauseLayer(QuadShape::Solid, darkWood, {0.2f, 0.24f, 0.8f, 0.31f}),
          CauseLayer(QuadShape::Solid, darkWood, {0.2f, 0.69f, 0.8f, 0.76f})}},
        {DeathCauseSprite(DeathCause::Cannonball),
         {CauseLayer(QuadShape::Ellipse, glow, {0.06f, 0.06f, 0.94f, 0.94f}),
          CauseLayer(QuadShape::Ellipse, iron, {0.16f, 0.16f, 0.84f, 0.84f}),
          CauseLayer(QuadShape::Ellipse, {1.0f, 0.6f, 0.3f, 0.8f}, {0.3f, 0.52f, 0.5f, 0.72f})}},
        {DeathCauseSprite(DeathCause::SpearTrap),
         {CauseLayer(QuadShape::Solid, darkWood, {0.06f, 0.0f, 0.94f, 0.18f}),
          CauseLayer(QuadShape::Triangle, steel, {0.08f, 0.18f, 0.34f, 0.9f}),
          CauseLayer(QuadShape::Triangle, steel, {0.37f, 0.18f, 0.63f, 1.0f}),
          CauseLayer(QuadShape::Triangle, steel, {0.66f, 0.18f, 0.92f, 0.9f})}},
        {DeathCauseSprite(DeathCause::RollerTrap),
         {CauseLayer(QuadShape::Ellipse, darkWood, {0.08f, 0.08f, 0.92f, 0.92f}),
          CauseLayer(QuadShape::Ellipse, wood, {0.18f, 0.18f, 0.82f, 0.82f}),
          CauseLayer(QuadShape::Diamond, steel, {0.4f, 0.4f, 0.6f, 0.6f})}},
    };
    // A name already in the library keeps its picture, so building the scene again neither
    // replaces nor duplicates anything. The names come from `DeathCauseSprite`, which ties each
    // picture to its cause.
    for (const auto& [name, layers] : sprites)
        if (!SpriteLibrary::Has(name)) SpriteLibrary::Set(name, SpriteDef{layers});
}

// What ended the run, between the stage label and the way back.
void BuildDeathCause(Transform& panel) {
    DefineCauseSprites();
    // Covers -230 to 190. The stage label above ends at 245 and the button below begins at -345,
    // so there is room to spare on both sides.
    GameObject* group = UiTemplates::Box(panel, "DeathCause", {0.0f, -20.0f}, {700.0f, 420.0f});
    Image& plate = Picture(group->GetTransform(), "CausePlate", {0.0f, 40.0f}, {300.0f, 300.0f},
                           {0.1f, 0.11f, 0.18f, 0.85f});
    plate.shape = Image::Shape::Circle;
    plate.raycastTarget = false;
    Image& picture =
        Picture(group->GetTransform(), "CausePicture", {0.0f, 40.0f}, {230.0f, 230.0f}, kWhite);
    picture.raycastTarget = false;
    Text& word =
        Label(group->GetTransform(), "CauseWord", {0.0f, -175.0f}, {680.0f, 110.0f}, "", 80.0f);
    // Sits on the panel and holds the group as a field, so the group can be switched off without
    // switching off the component that controls it.
    auto& cause = panel.GetGameObject().AddComponent<UIDeathCause>();
    cause.m_group = group;
    cause.m_picture = &picture;
    cause.m_word = &word;
}

void BuildGameOver(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "GameOver")->GetTransform();
    Shade(panel);
    Title(panel, "UIGameOver");
    StageLabel(panel, {0.0f, 300.0f}, 72.0f);
    BuildDeathCause(panel);
    MakeButton(panel, "BackToLobbyButton", {0.0f, -420.0f}, kWideButton, "UIBack",
               UiTemplates::kButtonColor,
               wiring.Click([](MasterManager& m) { m.ReturnLobby(); }, true));
}

// The middle of a small tree: language and credits open from here and their close buttons return
// here, while this panel's own close button leads to the lobby.
void BuildOption(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "Option")->GetTransform();
    Shade(panel);
    Title(panel, "UIOptions");
    PanelBuilders::BuildOptionSwitches(&panel);
    MakeButton(panel, "LanguageButton", {0.0f, 80.0f}, kWideButton, "UILanguage",
               UiTemplates::kButtonColor, wiring.Open(MASTER_UI_PANEL::LOCAL));
    MakeButton(panel, "CreditButton", {0.0f, -130.0f}, kWideButton, "UICredits",
               UiTemplates::kButtonColor, wiring.Open(MASTER_UI_PANEL::CREDIT));
    MakeButton(panel, "CloseButton", {0.0f, -420.0f}, kSmallButton, "UIClose",
               UiTemplates::kQuietButtonColor, wiring.Open(MASTER_UI_PANEL::MAIN_LOBBY, true));
}

void BuildSkin(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "Skin")->GetTransform();
    Shade(panel);
    Card(panel, kSkinCardCentre, kSkinCardSize);
    Title(panel, "UISkins");
    PanelBuilders::BuildSkinPanel(&panel);
    // Goes through `ToSkinPanel(false)`, the counterpart of the lobby's `ToSkinPanel(true)`,
    // rather than a plain `Open`, so entering and leaving pass through the same method.
    MakeButton(panel, "BackButton", {0.0f, -820.0f}, kSmallButton, "UIBack",
               UiTemplates::kQuietButtonColor,
               wiring.Panel([](MasterUIManager& ui) { ui.ToSkinPanel(false); }, true));
}

void BuildRoulette(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "Roulette")->GetTransform();
    Shade(panel);
    Title(panel, "UIPrizeWheel");
    // The wheel's callback is the plain claim, the same `GetCoin(false)` as on the clear panel.
    PanelBuilders::BuildRoulettePanel(&panel,
                                      wiring.Panel([](MasterUIManager& ui) { ui.GetCoin(false); }));
    // Built last, so here the celebration plays over the wheel, whereas on the clear panel it
    // stays under the buttons.
    CelebrationBuilder::Build(panel, {{0.0f, 150.0f}, {-300.0f, 520.0f}, {300.0f, 520.0f}});
}

void BuildLocal(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "Local")->GetTransform();
    Shade(panel);
    Title(panel, "UILanguage");
    PanelBuilders::BuildLanguageList(&panel);
    MakeButton(panel, "CloseButton", {0.0f, -480.0f}, kSmallButton, "UIClose",
               UiTemplates::kQuietButtonColor, wiring.Open(MASTER_UI_PANEL::OPTION, true));
}

void BuildCredit(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "Credit")->GetTransform();
    Shade(panel);
    Card(panel, kCreditCardCentre, kCreditCardSize);
    Title(panel, "UICredits");
    // The lines are 900 wide on a 980 wide card, which keeps 40 units free at each side even for a
    // line that fills its box.
    Label(panel, "GameName", {0.0f, 300.0f}, {900.0f, 140.0f}, "UIGameName", 84.0f).color =
        UiTemplates::kCoinColor;
    Label(panel, "Team", {0.0f, 130.0f}, {900.0f, 120.0f}, "UICreditsTeam", 56.0f);
    Label(panel, "Roles", {0.0f, 10.0f}, {900.0f, 100.0f}, "UICreditsRoles", 44.0f);
    Label(panel, "Thanks", {0.0f, -150.0f}, {900.0f, 100.0f}, "UICreditsThanks", 48.0f);
    MakeButton(panel, "CloseButton", {0.0f, -420.0f}, kSmallButton, "UIClose",
               UiTemplates::kQuietButtonColor, wiring.Open(MASTER_UI_PANEL::OPTION, true));
}

// Adds no shade, so the stage is not dimmed while the player gets ready. Resuming calls the same
// `GameStart` as the lobby's start button.
void BuildReviveAwait(Transform& panels, Wiring& wiring) {
    Transform& panel = Panel(panels, "ReviveAwait")->GetTransform();
    Title(panel, "UIContinue");
    MakeButton(panel, "ResumeButton", {0.0f, -420.0f}, kWideButton, "UITapToStart",
               UiTemplates::kVideoButtonColor,
               wiring.Click([](MasterManager& m) { m.GameStart(); }));
}

}  // namespace

// `wiring.ui` must already refer to the manager, since it is read here and stored in the key
// components. `knight` may be null. Fills the panel fields of `ui` and returns the `UIFX` placed
// on "Panels".
UIFX& BuildMasterPanels(Transform& canvas, Wiring& wiring, MasterUIManager& ui,
                        GameObject* knight) {
    GameObject* panelsObject = GameObject::Create("Panels", &canvas);
    RectTransform::Of(*panelsObject).Stretch();
    Transform& panels = panelsObject->GetTransform();
    // These calls fix the child positions that are used as enum values below. A new panel has to
    // take the same place here as in `MASTER_UI_PANEL`, or the manager would show the wrong
    // screen.
    BuildLobby(panels, wiring);
    BuildInGame(panels, knight);
    BuildRevive(panels, wiring);
    BuildClear(panels, wiring, ui);
    BuildGameOver(panels, wiring);
    BuildOption(panels, wiring);
    BuildSkin(panels, wiring);
    BuildRoulette(panels, wiring);
    BuildLocal(panels, wiring);
    BuildCredit(panels, wiring);
    BuildReviveAwait(panels, wiring);
    // Starts at 1 so that the lobby, child 0, stays on as the first screen.
    for (int i = 1; i < panels.ChildCount(); ++i)
        panels.GetChild(i)->GetGameObject().SetActive(false);
    // Taken after the whole set exists, when the positions are final.
    ui.m_UI_MainLobby = panels.GetChild(static_cast<int>(MASTER_UI_PANEL::MAIN_LOBBY));
    ui.m_UI_InGame = panels.GetChild(static_cast<int>(MASTER_UI_PANEL::IN_GAME));
    ui.m_UI_Gameover = panels.GetChild(static_cast<int>(MASTER_UI_PANEL::GAMEOVER));
    panelsObject->AddComponent<UIBackKey>().m_uiManager = wiring.ui.Get();
    auto& keys = panelsObject->AddComponent<UIKeyFocus>();
    keys.m_uiManager = wiring.ui.Get();
    // The play panel may have no `UIIngamePanel`, or one without a tutorial; the key focus then
    // gets no lesson overlay from here.
    if (auto* hud = ui.m_UI_InGame->GetGameObject().GetComponent<UIIngamePanel>();
        hud && hud->m_objTutorial)
        keys.m_lessonOverlay = &hud->m_objTutorial->GetGameObject();
    return panelsObject->AddComponent<UIFX>();
}

namespace {

// The frame around the control the keys would press, over every panel and the pause card.
void BuildKeyFocusFrame(Transform& ui, GameObject& pausePanel) {
    // Without "Panels" under this parent, or without its `UIKeyFocus`, no frame is made and no
    // error is raised, so a wrong build order shows up merely as a missing frame.
    Transform* panels = ui.Find("Panels");
    auto* keys = panels ? panels->GetGameObject().GetComponent<UIKeyFocus>() : nullptr;
    if (!keys) return;
    GameObject* layer = UiTemplates::Box(ui, "KeyFocus", {0.0f, 0.0f}, {0.0f, 0.0f});
    RectTransform::Of(*layer).Stretch();
    GameObject* frame =
        UiTemplates::Box(layer->GetTransform(), "FocusFrame", {0.0f, 0.0f}, {100.0f, 100.0f});
    constexpr float kThickness = 10.0f;
    // Each bar is anchored to one whole edge of the frame. A size of 0 along that edge means
    // exactly as long as the edge, so around a 640 by 150 button the top bar becomes 640 long and
    // 10 thick without being resized itself.
    const struct {
        const char* name;
        glm::vec2 anchorMin, anchorMax, size;
    } sides[] = {{"Top", {0, 1}, {1, 1}, {0, kThickness}},
                 {"Bottom", {0, 0}, {1, 0}, {0, kThickness}},
                 {"Left", {0, 0}, {0, 1}, {kThickness, 0}},
                 {"Right", {1, 0}, {1, 1}, {kThickness, 0}}};
    for (const auto& side : sides) {
        Image& bar =
            Picture(frame->GetTransform(), side.name, {0.0f, 0.0f}, side.size, kFocusFrameColor);
        // The frame lies over the focused control, so its bars must let presses through to it.
        bar.raycastTarget = false;
        RectTransform& rect = RectTransform::Of(bar.GetGameObject());
        rect.SetAnchors(side.anchorMin, side.anchorMax);
        // Read relative to the anchors, so it is set again once they are in place.
        rect.SetSizeDelta(side.size);
        rect.SetAnchoredPosition({0.0f, 0.0f});
    }
    // Hidden until `UIKeyFocus` has a control to put it around.
    frame->SetActive(false);
    keys->m_focusFrame = frame;
    keys->m_pausePanel = &pausePanel;
}

}  // namespace

void BuildPausePanel(Transform& ui, Wiring& wiring) {
    // The holder stays active and carries `UIPausePanel`; just the panel inside it is switched on
    // and off, so the component lives on while the card is hidden.
    GameObject* holder = UiTemplates::Box(ui, "Pause", {0.0f, 0.0f}, {0.0f, 0.0f});
    RectTransform::Of(*holder).Stretch();
    GameObject* panel = UiTemplates::Panel(holder->GetTransform(), "PausePanel");
    Shade(panel->GetTransform());
    // Everything on one card below the play screen's stage label (which the shade lets
    // through), the title inside its top edge.
    Image& card = Picture(panel->GetTransform(), "PauseCard", kPauseCardCentre, kPauseCardSize,
                          kPauseCardColor);
    card.shape = Image::Shape::RoundedRect;
    // Everything below is a child of the card, so screen heights are turned into card heights by
    // subtracting the card's centre.
    Transform& t = card.GetTransform();
    Label(t, "Title", {0.0f, kPauseTitleY}, {kPauseCardSize.x - 60.0f, 120.0f}, "UIPaused", 96.0f);
    // The switch rows stand where the options panel has them, relative to the card.
    Transform& switches =
        UiTemplates::Box(t, "Switches", -kPauseCardCentre, {0.0f, 0.0f})->GetTransform();
    // The box is shifted back by the card's centre, so its origin falls on the middle of the
    // screen: a row at 420 there lies at 240 on the card.
    PanelBuilders::BuildOptionSwitches(&switches);
    auto& pause = holder->AddComponent<UIPausePanel>();
    pause.m_panel = Handle<CanvasGroup>(panel->GetComponent<CanvasGroup>());
    pause.m_uiManager = wiring.ui.Get();
    pause.m_masterManager = wiring.master.Get();
    // The callbacks keep a handle instead of a pointer, so a press after the component is gone
    // finds null and does nothing.
    Handle<UIPausePanel> handle(&pause);
    // 80 - 180 gives -100 on the card, which is 80 on the screen, the height of the language
    // button on the options panel.
    MakeButton(t, "ResumeButton", {0.0f, 80.0f - kPauseCardCentre.y}, kWideButton, "UIResume",
               UiTemplates::kButtonColor, wiring.Click([handle](MasterManager&) {
                   if (UIPausePanel* p = handle.Get()) p->Resume();
               }));
    MakeButton(t, "ToLobbyButton", {0.0f, -140.0f - kPauseCardCentre.y}, kWideButton, "UIToLobby",
               UiTemplates::kQuietButtonColor,
               wiring.Click(
                   [handle](MasterManager&) {
                       if (UIPausePanel* p = handle.Get()) p->ToLobby();
                   },
                   true));
    panel->SetActive(false);
    // Comes last, so the focus frame's layer lies above the pause card as well as the panels.
    BuildKeyFocusFrame(ui, *panel);
}

}  // namespace sc
