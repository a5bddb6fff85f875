/*
 * Checks that the child index constants agree with the object trees the game really builds. Code
 * that reaches a child by position gets the wrong object when a builder adds or reorders children,
 * and these tests turn that into a failure that names the slot. Each test first collects the
 * parents, from the running scene, the castle factory or a projectile template, and then passes
 * ExpectChildSlots a table of slot, parent and the name expected there.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/instantiate.h"
#include "game_fixture.h"
#include "gameplay/fever_gauge.h"
#include "scenes/projectile_templates.h"
#include "services/sound_manager.h"
#include "stage/castle_factory.h"
#include "tests/support/child_slot_check.h"
#include "ui/ui_coin.h"
#include "ui/ui_no_thanks.h"
#include "ui/ui_roulette.h"

namespace sc::test {
namespace {

class ChildSlotsTest : public GameFixture {
  protected:
    // Passes null through, so an object that was not found reaches the table as a null parent and
    // is not dereferenced here.
    static const Transform* Of(const GameObject* object) {
        return object ? &object->GetTransform() : nullptr;
    }
    static const Transform* Named(const char* name) { return Of(GameObject::Find(name)); }
    static const Transform* Slot(const Transform* parent, int slot) {
        return ChildAt(parent, slot);
    }
};

TEST_F(ChildSlotsTest, TheKnightProjectilesAndCamerasHoldWhatTheirSlotsName) {
    const Transform* knight = &Knight().GetTransform();
    // Inner parents are reached through the same constants the table checks. If kModel pointed at
    // the wrong child, the Body and Head rows would be looked up under that child too.
    const Transform* model = Slot(knight, KnightChildren::kModel);
    const Transform* rig = Slot(knight, KnightChildren::kRig);
    const Transform* markers = Slot(Named("Cameras"), CamerasChildren::kEdgeMarkers);
    // A copy of the template gives the test a projectile without waiting for an enemy to fire. It
    // hangs under the knight, so the knight's own slots are checked with this extra child in
    // place.
    GameObject* arrow =
        Instantiate(ProjectileTemplates::For(ENEMY_CATEGORY::ARCHER), &Knight().GetTransform());
    ExpectChildSlots({
        {SC_SLOT(KnightChildren::kModel), knight, "Model"},
        {SC_SLOT(KnightChildren::kRig), knight, "Rig"},
        {SC_SLOT(KnightChildren::kEffects), knight, "Effects"},
        {SC_SLOT(KnightModelChildren::kBody), model, "Body"},
        {SC_SLOT(KnightModelChildren::kHead), model, "Head"},
        {SC_SLOT(KnightRigChildren::kRagdollRoot), rig, "Hips"},
        {SC_SLOT(ProjectilesChildren::kFlying), Named("Projectiles"), "Flying"},
        {SC_SLOT(ProjectilesChildren::kSpent), Named("Projectiles"), "Spent"},
        {SC_SLOT(ProjectileChildren::kTip), Of(arrow), "Tip"},
        {SC_SLOT(ProjectileChildren::kFirstTrail), Of(arrow), "TrailA"},
        {SC_SLOT(CamerasChildren::kEdgeMarkers), Named("Cameras"), "EdgeMarkers"},
        {SC_SLOT(CamerasChildren::kMainCamera), Named("Cameras"), "Main Camera"},
        {SC_SLOT(CamerasChildren::kEnemyCam), Named("Cameras"), "EnemyCam"},
        {SC_SLOT(EdgeMarkersChildren::kLeft), markers, "LeftEdge"},
        {SC_SLOT(EdgeMarkersChildren::kRight), markers, "RightEdge"},
        {SC_SLOT(SoundManagerChildren::kBgm), Named("SoundManager"), "BGM"},
    });
}

TEST_F(ChildSlotsTest, TheLevelAndEveryKindOfFloorHoldWhatTheirSlotsName) {
    const Transform* level = &LevelMgr::InLevelScene()->GetTransform();
    CastleFactory& factory = *CastleFactory::getInstance();
    // The floors are made by the factory directly, so the test does not depend on which kinds the
    // loaded stage happens to contain. Each gets its own floor number, 20 to 23.
    GameObject* wall = factory.CreateCastleWall(20, true, LADDER_CATEGORY::NORMAL);
    GameObject* spear = factory.CreateSpearTrap(21, false, LADDER_CATEGORY::NORMAL);
    GameObject* roller = factory.CreateRollerTrap(22, true, LADDER_CATEGORY::NORMAL);
    GameObject* top = factory.CreateCastleTop(23, false);
    // The two traps share kTrapPart: the same slot holds the spear on one and the roller on the
    // other, so moving the part in one builder alone breaks the shared constant.
    ExpectChildSlots({
        {SC_SLOT(LevelChildren::kCastle), level, "Castle"},
        {SC_SLOT(LevelChildren::kEnemies), level, "Enemies"},
        {SC_SLOT(FloorChildren::kBody), Of(wall), "Body"},
        {SC_SLOT(FloorChildren::kBody), Of(spear), "Body"},
        {SC_SLOT(FloorChildren::kTrapPart), Of(spear), "Spear"},
        {SC_SLOT(FloorChildren::kTrapPart), Of(roller), "Roller"},
        {SC_SLOT(FloorChildren::kBody), Of(top), "Body"},
        {SC_SLOT(FloorChildren::kFlag), Of(top), "Flag"},
    });
}

TEST_F(ChildSlotsTest, ThePanelsHoldWhatTheirSlotsName) {
    // The test opens no panel, and the scene starts with only the lobby's active, so the lookups
    // pass true to reach components on inactive objects as well.
    const FeverGauge* fever = FindObjectOfType<FeverGauge>(true);
    const UICoin* counter = FindObjectOfType<UICoin>(true);
    const UIRoulette* shown = FindObjectOfType<UIRoulette>(true);
    const UINoThanks* decline = FindObjectOfType<UINoThanks>(true);
    // Stops the test here if a component is missing, since all four pointers are dereferenced
    // below.
    ASSERT_TRUE(fever && counter && shown && decline);
    const Transform* tutorial = Ingame().m_objTutorial;
    const Transform* gauge = &fever->GetTransform();
    const Transform* badge = fever->m_stageCategory;
    const Transform* coins = &counter->GetTransform();
    const UIRoulette& roulette = *shown;
    // The first prize stands in for the others as the sample for the prize slots.
    const Transform* prize = roulette.m_prizeTransform[0];
    // The spin button is both a child to check, in the kSpin row, and the parent of the two
    // SpinButtonChildren rows.
    const Transform* spin = Slot(roulette.m_transform_buttons, RouletteButtonsChildren::kSpin);
    // kLabel is tried on two unrelated buttons because the constant is shared between them. The
    // spin button also carries a video badge, so its label is checked through a constant of its
    // own. The coin amount sits two levels down, inside the icon and not beside it.
    ExpectChildSlots({
        {SC_SLOT(ButtonChildren::kLabel), Named("StartButton"), "StartButtonLabel"},
        {SC_SLOT(ButtonChildren::kLabel), Of(&decline->GetGameObject()), "NoThanksButtonLabel"},
        {SC_SLOT(TutorialChildren::kShade), tutorial, "Shade"},
        {SC_SLOT(TutorialChildren::kHand), tutorial, "HandHint"},
        {SC_SLOT(TutorialChildren::kCard), tutorial, "Card"},
        {SC_SLOT(FeverGaugeChildren::kBack), gauge, "FeverBack"},
        {SC_SLOT(FeverGaugeChildren::kCaption), gauge, "FeverCaption"},
        {SC_SLOT(FeverGaugeChildren::kInner), gauge, "FeverInner"},
        {SC_SLOT(StageBadgeChildren::kBase), badge, "Base"},
        {SC_SLOT(StageBadgeChildren::kRare), badge, "Rare"},
        {SC_SLOT(StageBadgeChildren::kEpic), badge, "Epic"},
        {SC_SLOT(CoinCounterChildren::kIcon), coins, "CoinSprite"},
        {SC_SLOT(CoinIconChildren::kAmount), Slot(coins, CoinCounterChildren::kIcon), "CoinText"},
        {SC_SLOT(RewardTextChildren::kCoin), &ui->m_text_coinReward->GetTransform(), "RewardCoin"},
        {SC_SLOT(PrizeSlotChildren::kHighlight), prize, "Highlight"},
        {SC_SLOT(PrizeSlotChildren::kContent), prize, "Content"},
        {SC_SLOT(PrizeSlotChildren::kTaken), prize, "Taken"},
        {SC_SLOT(PrizeContentChildren::kPicture), Slot(prize, PrizeSlotChildren::kContent),
         "Picture"},
        {SC_SLOT(PrizeContentChildren::kAmount), Slot(prize, PrizeSlotChildren::kContent),
         "Amount"},
        {SC_SLOT(RouletteButtonsChildren::kSpin), roulette.m_transform_buttons, "SpinButton"},
        {SC_SLOT(SpinButtonChildren::kVideoBadge), spin, "VideoBadge"},
        {SC_SLOT(SpinButtonChildren::kLabel), spin, "SpinLabel"},
    });
}

}  // namespace
}  // namespace sc::test
