/*
 * Plays the castle map from the lobby through taps, touches, drags and keys, and checks the
 * screen, the coins and the stores after each stage. The fixture supplies the scene and the
 * helpers that move time forward with Step() and PassTime(). Time matters because rewards are
 * shown when tokens land, the camera needs to travel, and input is blocked meanwhile. Tests that
 * need an existing map store its levels and population first and then restart, so that the game
 * loads them.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/ui/canvas_group.h"
#include "occupy_scene_fixture.h"

namespace sc::test {

namespace {

class OccupyJourney : public OccupySceneFixture {
  protected:
    // Gives a new player 1000 coins. Once restarted is true the stored coins are left alone, so
    // that a test can check what survived.
    void Store() override {
        if (!restarted) Prefs::Secure().SetInt(GameMgr::kCoinKey, 1000);
    }
    bool restarted = false;
};

// The road a new player takes: lobby, map, the first castle bought with coins, its tax
// collected after a restart and half an hour away, and back to the lobby.
TEST_F(OccupyJourney, BuildACastleComeBackLaterAndCollectItsTax) {
    EnterOccupy();
    EXPECT_FALSE(TaxBubble(0).ActiveSelf()) << "nothing built, nothing to collect";
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 35.0f);

    OpenSlot(0);
    ASSERT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE);
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 30.0f);
    EXPECT_NEAR(MainCamera().GetTransform().Position().x, -110.0f, 1e-3f);
    EXPECT_NEAR(MainCamera().GetTransform().Position().y, 80.0f, 1e-3f);
    EXPECT_EQ(TextOf(SheetControl("CastleSection", "Level")), "") << "an unbuilt castle";
    EXPECT_EQ(TextOf(SheetControl("CastleSection", "CastlePrice")
                         .GetTransform()
                         .Find("PriceText")
                         ->GetGameObject()),
              "100");
    EXPECT_FALSE(SheetControl("LandSection", "UpgradeButton").ActiveSelf());
    EXPECT_TRUE(SheetControl("LandSection", "Title").ActiveSelf()) << "the land row is named";
    EXPECT_EQ(TextOf(SheetControl("LandSection", "Title")), "Land");
    EXPECT_TRUE(SheetControl("LandSection", "LandLockedNote").ActiveSelf())
        << "where the land's button will be";

    // The sound is counted relative to what was played before, so earlier plays do not affect the
    // check.
    const int bought = static_cast<int>(PlayTimes("upgrade_done").size());
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    EXPECT_EQ(Game().CurrentCoin(), 900);
    // The default of -1 cannot be mistaken for a real amount, so a missing key fails the
    // comparison.
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey, -1), 900);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::CastleLevelKey(0), -1), 1)
        << "the new level is stored at once";
    EXPECT_EQ(CountEvents("Occupy_upgrade_castle_00_00"), 1);
    EXPECT_EQ(static_cast<int>(PlayTimes("upgrade_done").size()), bought + 1);
    EXPECT_EQ(TextOf(SheetControl("CastleSection", "Level")), "LV.1");
    EXPECT_TRUE(SheetControl("LandSection", "UpgradeButton").ActiveSelf());
    EXPECT_FALSE(SheetControl("LandSection", "LandLockedNote").ActiveSelf());
    EXPECT_EQ(Occupy().ShownPopulation(), 0) << "the population tokens are still flying";
    // Long enough for the first population token to land, which reveals the castle's reward of 30.
    Step(1.2f);
    EXPECT_EQ(Occupy().ShownPopulation(), 30);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::kPopulationKey, -1), 30);

    Tap(Named("Back"));
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::MAIN);
    CanvasGroup& mainCanvas = *Named("MainCanvas").GetComponent<CanvasGroup>();
    Transform& nextSeat = *Castle(1).GetTransform().GetChild(OccupyCastleChildren::kSeat);
    // The camera arrives at the next slot first, and the seat then grows from 0 to 3. After 1.2
    // seconds the travel is over but the seat has not begun, so the canvas must still refuse
    // input; two more seconds finish both.
    Step(1.2f);
    EXPECT_FLOAT_EQ(nextSeat.LocalScale().x, 0.0f) << "the next seat waits to appear";
    EXPECT_FALSE(mainCanvas.interactable) << "blocked while the camera travels";
    EXPECT_NEAR(MainCamera().GetTransform().Position().x, -60.0f, 1e-3f);
    Step(2.0f);
    EXPECT_FLOAT_EQ(nextSeat.LocalScale().x, 3.0f) << "the next seat has grown in";
    EXPECT_TRUE(mainCanvas.interactable);

    // Has to be set before Restart(), or Store() could put the coins back to 1000 and hide whether
    // the 900 was kept.
    restarted = true;
    Restart();
    EXPECT_EQ(Game().CurrentCoin(), 900);
    EnterOccupy();
    EXPECT_EQ(Occupy().CastleLevel(0), 1);
    EXPECT_EQ(Occupy().ShownPopulation(), 30);
    EXPECT_TRUE(Castle(0)
                    .GetTransform()
                    .GetChild(OccupyCastleChildren::kCastle)
                    ->GetGameObject()
                    .ActiveSelf());

    PassTime(1800);
    // The elapsed half hour shows up in the bubble once the scene has run for a moment.
    Step(0.1f);
    ASSERT_TRUE(TaxBubble(0).ActiveSelf());
    EXPECT_EQ(Tax(0).ShownAmount(), 60) << "120 an hour, half an hour";
    // Moving the pointer right by 360 shifts the view left. Without this the tap would be aimed at
    // a bubble that is out of view.
    Drag({540.0f, 900.0f}, {900.0f, 900.0f});  // back to slot 0, where the bubble is
    Step(0.5f);
    Tap(TaxBubble(0));
    EXPECT_EQ(Game().CurrentCoin(), 900) << "the coins arrive with the first token";
    // The payout waits for the first token: 900 stays until then, and 900 + 60 = 960 afterwards.
    Step(1.2f);
    EXPECT_EQ(Game().CurrentCoin(), 960);
    EXPECT_EQ(Prefs::Secure().GetInt(GameMgr::kCoinKey, -1), 960);
    EXPECT_FALSE(TaxBubble(0).ActiveSelf());

    Tap(Named("Back"));
    Step(1.0f);
    EXPECT_EQ(ActiveScene(), "Master");
    EXPECT_EQ(Game().CurrentCoin(), 960) << "the lobby counts what the map earned";
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr) << "the stage is built again";
}

TEST_F(OccupyJourney, BuildingPlaysTheFireworksHalfASecondApart) {
    EnterOccupy();
    OpenSlot(0);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    const double tapped = PlayTimes("upgrade_done").back();
    // The last shell is due 1.5 seconds after the tap, so two seconds cover all three. If a sound
    // was not played, at(0) throws and the test fails.
    Step(2.0f);
    const std::vector<double> shells = {PlayTimes("firework_00").at(0),
                                        PlayTimes("firework_01").at(0),
                                        PlayTimes("firework_02").at(0)};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(shells[static_cast<std::size_t>(k)] - tapped, 0.5 * (k + 1), 0.05) << k;
}

// Repeats the purchase with touches aimed at the centre of each control. The asserts on scene and
// panel stop the test early, since the next touch would otherwise land on something else.
TEST_F(OccupyJourney, AFingerBuysTheCastleAsTheMouseDoes) {
    Touch(CentreOf(Named("OccupyButton")));
    Step(1.0f);
    ASSERT_EQ(ActiveScene(), "Occupy");
    Touch(CentreOf(Named("Slot0")));
    Step(1.0f);
    ASSERT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE);
    Touch(CentreOf(SheetControl("CastleSection", "UpgradeButton")));
    EXPECT_EQ(Occupy().CastleLevel(0), 1);
    EXPECT_EQ(Game().CurrentCoin(), 900);
}

TEST_F(OccupyJourney, EscapeLeavesThePanelThenTheMap) {
    EnterOccupy();
    OpenSlot(0);
    PressKey(Key::Escape);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::MAIN);
    Step(1.0f);
    PressKey(Key::Escape);
    Step(1.0f);
    EXPECT_EQ(ActiveScene(), "Master");
}

TEST_F(OccupyJourney, TheArrowsWalkTheMapAndReturnOpensTheSlotInView) {
    StoreLevels({1, 1});
    // 400 experience reaches level 3 and opens slot 2. With castles 0 and 1 built, slot 2 is the
    // next seat and so the right end of the walk.
    Prefs::Secure().SetInt(OccupyManager::kPopulationKey, 400);
    Restart();
    EnterOccupy();
    EXPECT_EQ(Panels().SlotInView(), 1) << "the map opens at the newest castle";
    PressKey(Key::Left);
    Step(1.0f);
    EXPECT_NEAR(MainCamera().GetTransform().Position().x, -110.0f, 0.5f);
    // The view is already at slot 0, so this press must change nothing.
    PressKey(Key::Left);
    Step(1.0f);
    EXPECT_EQ(Panels().SlotInView(), 0) << "the map ends at the first slot";
    // Four presses from slot 0 would go past slot 2 if the walk were not limited there.
    for (int i = 0; i < 4; ++i) PressKey(Key::Right);
    Step(1.0f);
    EXPECT_EQ(Panels().SlotInView(), 2) << "and at the next seat to build";
    PressKey(Key::Return);
    Step(1.0f);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE);
    EXPECT_EQ(Upgrade().CurrentCastleIdx(), 2);
}

TEST_F(OccupyJourney, ADragPansTheMapAndOpensNothing) {
    StoreLevels({1, 1});
    Prefs::Secure().SetInt(OccupyManager::kPopulationKey, 400);
    Restart();
    EnterOccupy();
    const float before = MainCamera().GetTransform().Position().x;
    // The drag begins on a slot that would open if tapped, so the distance moved is what must tell
    // the two gestures apart. Starting at slot 1 also leaves room on the left for the view to move
    // into.
    Drag(CentreOf(Named("Slot1")), CentreOf(Named("Slot1")) + glm::vec2(600.0f, 0.0f));
    Step(1.0f);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::MAIN) << "a drag is not a tap";
    EXPECT_LT(MainCamera().GetTransform().Position().x, before - 5.0f)
        << "dragging right looks left";
}

}  // namespace

}  // namespace sc::test
