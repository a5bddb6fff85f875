/*
 * Plays through the occupy map's panels, tax bubbles and badges by tapping, then compares what the
 * screen shows with the levels, coins and events behind it. Most tests store a state, let Prepare
 * boot the game and open the map, open a slot, tap a control and run enough frames for the change
 * to finish. Parameterised suites hold the boundary values: one coin short, a capped hour of tax,
 * a top level. The lobby badge tests stay in the lobby and restart by themselves, since that badge
 * is worked out when the lobby opens.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "flow/master_ui_manager.h"
#include "occupy/occupy_scene.h"
#include "occupy_scene_fixture.h"

namespace sc::test {

namespace {

// Each case stores its own state and boots the game on it.
class OccupyPanels : public OccupySceneFixture {
  protected:
    // The row for the present level holds the price of the next upgrade. It is read without a null
    // check, so ask only for a castle that can still be raised; LobbyBadge handles a missing row
    // itself.
    int Price(int slot) {
        return Occupy().CastleRow(slot, Occupy().CastleLevel(slot))->Price_iCastle;
    }
    GameObject& Notice(int child) {
        return Named("ReachLevelPanel").GetTransform().GetChild(child)->GetGameObject();
    }
};

// comingSoon matters only when opens is REACH_LEVEL; it picks which of the two notices must be
// active, and the other must then be hidden.
struct SlotCase {
    int slot;
    OCCUPY_UI_PANEL opens;
    bool comingSoon;
};

class OccupySlots : public OccupyPanels, public ::testing::WithParamInterface<SlotCase> {};

// Population 150 is occupation level 2: slots 0 and 1 are open.
TEST_P(OccupySlots, OpenTheirPanelOrSayWhatIsMissing) {
    const SlotCase& c = GetParam();
    Prepare({1}, {}, 150, 0);
    EXPECT_EQ(TextOf(Named("PopLevel")), "LV.2");
    EXPECT_EQ(TextOf(Named("PopExp")), "50 / 300");
    OpenSlot(c.slot);
    EXPECT_EQ(Panels().CurrentPanel(), c.opens);
    if (c.opens == OCCUPY_UI_PANEL::REACH_LEVEL) {
        EXPECT_EQ(Notice(ReachLevelPanelChildren::kComingSoon).ActiveSelf(), c.comingSoon);
        EXPECT_EQ(Notice(ReachLevelPanelChildren::kLevelNotice).ActiveSelf(), !c.comingSoon);
        // Only the level notice names a level. With the player at level 2, slot 2 asks for LV.3.
        if (!c.comingSoon) {
            Transform& row = *Notice(ReachLevelPanelChildren::kLevelNotice)
                                  .GetTransform()
                                  .GetChild(LevelNoticeChildren::kRow);
            EXPECT_EQ(TextOf(row.GetChild(LevelNoticeRowChildren::kLevel)->GetGameObject()),
                      "LV.3");
        }
        EXPECT_FALSE(Panels().m_UI_UpgradePanel->GetGameObject().ActiveSelf());
    } else {
        EXPECT_EQ(Upgrade().CurrentCastleIdx(), c.slot);
    }
    // The way back is the same for both panels: each must be inactive and the camera at its map
    // size of 35 again, whichever one the slot opened.
    Tap(Named("Back"));
    Step(1.0f);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::MAIN);
    EXPECT_FALSE(Panels().m_UI_ReachLevelPanel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Panels().m_UI_UpgradePanel->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 35.0f);
}

INSTANTIATE_TEST_SUITE_P(Slots, OccupySlots,
                         ::testing::Values(SlotCase{1, OCCUPY_UI_PANEL::UPGRADE, false},
                                           SlotCase{2, OCCUPY_UI_PANEL::REACH_LEVEL, false},
                                           SlotCase{4, OCCUPY_UI_PANEL::REACH_LEVEL, true}),
                         [](const auto& info) { return "Slot" + std::to_string(info.param.slot); });

TEST_F(OccupyPanels, TheUpgradePanelFadesTheBubblesAndSlidesBackDownOnBack) {
    // The timer is set back before Prepare so that the restarted game finds 600 s already accrued.
    // At 120 an hour that is 20 coins waiting in the bubble, without which the collecting check
    // below would prove nothing.
    ElapseTimer::Add(CastleTax::TimerName(0));
    ElapseTimer::AddSeconds(CastleTax::TimerName(0), -600);
    Prepare({1}, {}, 0, 0);
    OpenSlot(0);
    EXPECT_FLOAT_EQ(Tax(0).GetGameObject().GetComponent<CanvasGroup>()->alpha, 0.0f);
    // The tap goes to the bubble's place on screen while its group is at alpha 0. Had it
    // collected, the coins would read 20 instead of 0.
    Tap(TaxBubble(0));
    Step(1.2f);
    EXPECT_EQ(Game().CurrentCoin(), 0) << "a faded bubble collects nothing";
    EXPECT_TRUE(Named("Back")
                    .GetTransform()
                    .GetChild(OccupyBackChildren::kClose)
                    ->GetGameObject()
                    .ActiveSelf());
    Transform& sheet = Named("Sheet").GetTransform();
    EXPECT_FLOAT_EQ(sheet.LocalPosition().y, -960.0f) << "resting on the bottom strip";
    Tap(Named("Back"));
    Step(1.0f);
    EXPECT_FLOAT_EQ(sheet.LocalPosition().y, -1695.0f);
    EXPECT_FALSE(sheet.GetGameObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Tax(0).GetGameObject().GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_FALSE(Named("Back")
                     .GetTransform()
                     .GetChild(OccupyBackChildren::kClose)
                     ->GetGameObject()
                     .ActiveSelf());
}

struct AffordCase {
    int short_;  // coins below the price
    bool upgrades;
};

class OccupyAfford : public OccupyPanels, public ::testing::WithParamInterface<AffordCase> {};

TEST_P(OccupyAfford, TheButtonPulsesAndBuysOnlyWithThePrice) {
    Prepare({5}, {}, 0, 0);
    const int price = Price(0);
    // The coins are set in the running game, not through Prepare, because the price can be read
    // only once the game has booted with the castle at level 5.
    Game().SetCoin(price - GetParam().short_);
    OpenSlot(0);
    EXPECT_EQ(Upgrade().Pulsing(), GetParam().upgrades);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(0.2f);
    const float popup = Named("NeedMoreGold").GetComponent<CanvasGroup>()->alpha;
    if (GetParam().upgrades) {
        EXPECT_EQ(Occupy().CastleLevel(0), 6);
        EXPECT_EQ(Game().CurrentCoin(), 0);
        EXPECT_FLOAT_EQ(popup, 0.0f);
    } else {
        EXPECT_EQ(Occupy().CastleLevel(0), 5);
        // The one refusing case is short by a single coin, so price - 1 means that nothing was
        // taken.
        EXPECT_EQ(Game().CurrentCoin(), price - 1);
        EXPECT_GT(popup, 0.0f) << "the need-more-gold pop-up shows";
        // The pop-up must also go away by itself: it is visible 0.2 s after the tap and must be
        // back at alpha 0 two seconds later.
        Step(2.0f);
        EXPECT_FLOAT_EQ(Named("NeedMoreGold").GetComponent<CanvasGroup>()->alpha, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, OccupyAfford,
                         ::testing::Values(AffordCase{1, false}, AffordCase{0, true}),
                         [](const auto& info) {
                             return std::string(info.param.upgrades ? "AtThePrice" : "OneShort");
                         });

TEST_F(OccupyPanels, LevelTenIsMaxWithNoPriceAndNoPulse) {
    // Starting at 9 makes the panel reach the top level while open, so the price, the reward and
    // the pulse have to disappear on an upgrade and not just when the panel opens.
    Prepare({9}, {}, 0, 100000);
    OpenSlot(0);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(0.2f);
    EXPECT_EQ(Occupy().CastleLevel(0), 10);
    EXPECT_EQ(TextOf(SheetControl("CastleSection", "Level")), "MAX");
    EXPECT_FALSE(SheetControl("CastleSection", "CastlePrice").ActiveSelf());
    EXPECT_FALSE(SheetControl("CastleSection", "CastlePopReward").ActiveSelf());
    EXPECT_FALSE(Upgrade().Pulsing());
    const int coins = Game().CurrentCoin();
    // More than enough coins may be left here, so an unchanged balance shows that the level stops
    // the purchase, not the price.
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    EXPECT_EQ(Game().CurrentCoin(), coins) << "a castle at 10 cannot be raised";
    EXPECT_EQ(Occupy().CastleLevel(0), 10);
}

TEST_F(OccupyPanels, TheFirstLandUpgradeIsFree) {
    // Land level 1 is the state in which the next step is free; at level 2 the marker changes to
    // the video.
    Prepare({1}, {1}, 0, 0);
    OpenSlot(0);
    GameObject& cost = SheetControl("LandSection", "LandPrice");
    Transform& free = *cost.GetTransform().GetChild(LandPriceChildren::kFree);
    Transform& video = *cost.GetTransform().GetChild(LandPriceChildren::kVideo);
    EXPECT_TRUE(free.GetGameObject().ActiveSelf()) << "free marker";
    EXPECT_FALSE(video.GetGameObject().ActiveSelf());
    Tap(SheetControl("LandSection", "UpgradeButton"));
    EXPECT_EQ(Occupy().CastleLandLevel(0), 2);
    EXPECT_EQ(Prefs::Secure().GetInt(OccupyManager::CastleLandLevelKey(0), -1), 2);
    // The event ends in the slot and the level being left: 00 and 01 for slot 0 going from 1 to 2.
    // The next step, from 2 to 3, records 00_02.
    EXPECT_EQ(CountEvents("Occupy_upgrade_land_00_01"), 1);
    EXPECT_EQ(CountEvents("WatchVideo_LandUpgrade"), 0);
    EXPECT_EQ(Land(0).ShownPieces(), 1);
    EXPECT_TRUE(video.GetGameObject().ActiveSelf()) << "next: video";
}

TEST_F(OccupyPanels, LaterLandUpgradesNeedTheVideoWatchedToTheEnd) {
    Prepare({1}, {2}, 0, 0);
    OpenSlot(0);
    Tap(SheetControl("LandSection", "UpgradeButton"));
    EXPECT_EQ(Occupy().CastleLandLevel(0), 2) << "not before the video";
    // The video is still running after 1 s, so Escape is pressed in the middle of it. Together
    // with the 7 s below it gets 8 s, enough to reach its end.
    Step(1.0f);
    PressKey(Key::Escape);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE) << "the video takes the keys";
    Step(7.0f);
    EXPECT_EQ(Occupy().CastleLandLevel(0), 3);
    EXPECT_EQ(Land(0).ShownPieces(), 2);
    const auto events = Events();
    const auto land = std::find(events.begin(), events.end(), "Occupy_upgrade_land_00_02");
    ASSERT_NE(land, events.end());
    // The search starts at the land event, not at the beginning of the list, so it succeeds only
    // if the video event was recorded after it.
    EXPECT_NE(std::find(land, events.end(), "WatchVideo_LandUpgrade"), events.end())
        << "the video event follows the land event";
}

// Taps while the land's video is awaited (the upgrade again, the way back) reach nothing:
// the video raises the land once and the panel is still open when it does.
TEST_F(OccupyPanels, TapsDuringTheLandVideoRaiseTheLandOnce) {
    Prepare({1}, {2}, 0, 0);
    OpenSlot(0);
    Tap(SheetControl("LandSection", "UpgradeButton"));
    Step(0.5f);
    // Both taps land half a second into the video. A second request that got through would show as
    // level 4 or a second video event, and a way back that got through as a changed panel.
    Tap(SheetControl("LandSection", "UpgradeButton"));
    Tap(Named("Back"));
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE) << "left during the video";
    Step(7.0f);
    EXPECT_EQ(Occupy().CastleLandLevel(0), 3);
    EXPECT_EQ(CountEvents("WatchVideo_LandUpgrade"), 1);
    EXPECT_EQ(Panels().CurrentPanel(), OCCUPY_UI_PANEL::UPGRADE);
}

class OccupySkippedVideo : public OccupyPanels {
  protected:
    // Boot asks for the mode on each start, so the skipping video also applies after the restart
    // inside Prepare.
    AdsMode Mode() const override { return AdsMode::Skip; }
};

TEST_F(OccupySkippedVideo, ASkippedVideoRaisesNothingButTheSoundPlayed) {
    Prepare({1}, {2}, 0, 0);
    OpenSlot(0);
    // The count is taken after the panel has opened, so only a sound started by the tap itself
    // makes it grow by one.
    const auto sounds = PlayTimes("upgrade_done").size();
    Tap(SheetControl("LandSection", "UpgradeButton"));
    EXPECT_EQ(PlayTimes("upgrade_done").size(), sounds + 1);
    Step(8.0f);
    EXPECT_EQ(Occupy().CastleLandLevel(0), 2);
    EXPECT_EQ(CountEvents("WatchVideo_LandUpgrade"), 0);
}

TEST_F(OccupyPanels, ALandAtItsMaximumIsMaxAndItsButtonDoesNothing) {
    Prepare({1}, {5}, 0, 0);
    OpenSlot(0);
    EXPECT_EQ(TextOf(SheetControl("LandSection", "Level")), "MAX");
    EXPECT_FALSE(SheetControl("LandSection", "LandPrice").ActiveSelf());
    Tap(SheetControl("LandSection", "UpgradeButton"));
    // As long as the other land tests give a whole video, so one started by mistake would have had
    // time to raise the land.
    Step(8.0f);
    EXPECT_EQ(Occupy().CastleLandLevel(0), 5);
}

// castles holds a level for each slot, 0 meaning unbuilt; right is the world x where the map must
// end.
struct BoundaryCase {
    std::vector<int> castles;
    float right;
};

class OccupyBoundary : public OccupyPanels, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(OccupyBoundary, TheMapEndsAtTheNextSeat) {
    Prepare(GetParam().castles, {}, 400, 0);
    EXPECT_FLOAT_EQ(Controller().rightBoundary, GetParam().right);
    // Dragging left moves the view to the right. Two drags of 800 pixels push it against the
    // boundary, and the wait lets any remaining movement end before the camera's right edge is
    // compared.
    Drag({900.0f, 900.0f}, {100.0f, 900.0f}, 10);
    Drag({900.0f, 900.0f}, {100.0f, 900.0f}, 10);
    Step(1.0f);
    EXPECT_LE(MainCamera().GetTransform().Position().x + MainCamera().HalfWidth(),
              GetParam().right + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Built, OccupyBoundary,
                         ::testing::Values(BoundaryCase{{0, 0, 0, 0, 0}, -90.0f},
                                           BoundaryCase{{1, 1, 0, 0, 0}, 10.0f}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so 100 is added: -90
                             // becomes Right10 and 10 becomes Right110.
                             return "Right" +
                                    std::to_string(static_cast<int>(info.param.right + 100));
                         });

// seconds is the time since the last collection, and a negative value puts the timer's start ahead
// of the clock. shown is the whole number of coins expected, with 0 meaning a hidden bubble.
struct BubbleCase {
    int castle;
    int land;
    int seconds;
    int shown;
};

class OccupyBubble : public OccupyPanels, public ::testing::WithParamInterface<BubbleCase> {};

// Slot 0 pays 120 an hour, 30 more per castle level and 12 more per land level.
TEST_P(OccupyBubble, ShowsWhatHasAccruedAndHidesAtNothing) {
    const BubbleCase& c = GetParam();
    ElapseTimer::Add(CastleTax::TimerName(0));
    // The clock is fixed, so the frames run by the boot and the walk to the map add no seconds to
    // the age set here; cases one second apart stay exact.
    ElapseTimer::AddSeconds(CastleTax::TimerName(0), -c.seconds);
    Prepare({c.castle}, {c.land}, 0, 0);
    Step(0.1f);
    EXPECT_EQ(Tax(0).ShownAmount(), c.shown);
    EXPECT_EQ(TaxBubble(0).ActiveSelf(), c.shown != 0);
    EXPECT_EQ(Tax(0).CastleIncomePerHour(), 120 + 30 * (c.castle - 1));
    EXPECT_EQ(Tax(0).LandIncomePerHour(), 12 * (c.land - 1));
}

// Castle 3 with land 2 pays 120 + 60 + 12 = 192 an hour. After 59 s that is 3.15, shown as 3;
// after 3599 s it is 191.9, shown as 191; 7200 s still gives 192, as accrual stops at an hour. At
// 120 an hour 29 s make 0.97, which hides the bubble, and 30 s make exactly 1.
INSTANTIATE_TEST_SUITE_P(Seconds, OccupyBubble,
                         ::testing::Values(BubbleCase{3, 2, 59, 3}, BubbleCase{3, 2, 1800, 96},
                                           BubbleCase{3, 2, 3599, 191}, BubbleCase{3, 2, 3600, 192},
                                           BubbleCase{3, 2, 7200, 192}, BubbleCase{1, 1, 29, 0},
                                           BubbleCase{1, 1, 30, 1}, BubbleCase{3, 2, -10, 0}),
                         [](const auto& info) {
                             // A minus sign is not allowed in a test name either, so -10 is
                             // written as ClockBack10.
                             const int s = info.param.seconds;
                             return "Level" + std::to_string(info.param.castle) + "After" +
                                    (s < 0 ? "ClockBack" + std::to_string(-s) : std::to_string(s));
                         });

// coinsOverPrice is added to the price of slot 0's next upgrade, or to 0 when the castle has no
// next upgrade.
struct BadgeCase {
    const char* name;
    std::vector<int> castles;
    int population;
    int coinsOverPrice;
    bool lit;
};

class LobbyBadge : public OccupySceneFixture, public ::testing::WithParamInterface<BadgeCase> {
  protected:
    GameObject& Badge() {
        return Named("OccupyButton").GetTransform().Find("UpgradeBadge")->GetGameObject();
    }
};

TEST_P(LobbyBadge, LightsWhenAnOpenCastleCanBeUpgraded) {
    const BadgeCase& c = GetParam();
    StoreLevels(c.castles);
    Prefs::Secure().SetInt(OccupyManager::kPopulationKey, c.population);
    // Two boots are needed: the first loads the levels so that the price can be looked up, the
    // second opens the lobby with the coins already stored, which is when the badge is decided.
    Restart();
    const CastleDOB* row = Occupy().CastleRow(0, Occupy().CastleLevel(0));
    // A level 10 castle has no row, so its price counts as 0 and the case runs with the full
    // 1000000 coins: the badge stays dark for want of a level, not of money.
    Prefs::Secure().SetInt(GameMgr::kCoinKey, (row ? row->Price_iCastle : 0) + c.coinsOverPrice);
    Restart();
    EXPECT_EQ(Badge().ActiveSelf(), c.lit);
}

INSTANTIATE_TEST_SUITE_P(Coins, LobbyBadge,
                         ::testing::Values(BadgeCase{"OneShort", {0}, 0, -1, false},
                                           BadgeCase{"ExactlyThePrice", {0}, 0, 0, true},
                                           BadgeCase{"OneMore", {0}, 0, 1, true},
                                           BadgeCase{
                                               "LevelTenNeverLights", {10}, 0, 1000000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyBadge, IsEvaluatedOnlyWhenTheLobbyOpens) {
    // 50 coins do not cover the first castle, while the 150 held after AddCoin do. The badge still
    // waits for the lobby to be left and opened again.
    Prefs::Secure().SetInt(GameMgr::kCoinKey, 50);
    Restart();
    EXPECT_FALSE(Badge().ActiveSelf());
    Game().AddCoin(100);
    Step(1.0f);
    EXPECT_FALSE(Badge().ActiveSelf()) << "not while the lobby stays open";
    auto& ui = *Named("UI").GetComponent<MasterUIManager>();
    ui.ChangePanel(MASTER_UI_PANEL::OPTION);
    Step(2.5f);
    ui.ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
    Step(2.5f);
    EXPECT_TRUE(Badge().ActiveSelf());
}

// at is the badge's anchored position and is compared only when lit is true, so the dark cases
// leave it empty.
struct TaxBadgeCase {
    const char* name;
    int level;
    int coins;
    bool lit;
    glm::vec2 at;
};

class OccupyTaxBadge : public OccupyPanels, public ::testing::WithParamInterface<TaxBadgeCase> {};

TEST_P(OccupyTaxBadge, PulsesOverACastleWhoseUpgradeIsAffordable) {
    const TaxBadgeCase& c = GetParam();
    Prepare({c.level}, {}, 0, c.coins);
    Step(0.2f);
    GameObject& badge = Tax(0).GetTransform().GetChild(CastleTaxChildren::kBadge)->GetGameObject();
    EXPECT_EQ(badge.ActiveSelf(), c.lit);
    EXPECT_EQ(Tax(0).BadgeOn(), c.lit);
    if (c.lit) {
        EXPECT_EQ(RectTransform::Of(badge).AnchoredPosition(), c.at);
        // Unlike the lobby's badge, this one follows the coins while the map stays open.
        Game().SetCoin(0);
        Step(0.1f);
        EXPECT_FALSE(badge.ActiveSelf()) << "out again once the coins are spent";
    }
}

// Level 1 costs 180 to raise, so 180 and 179 are the two sides of the limit. The position differs
// because an unbuilt slot shows a seat and a built one a castle.
INSTANTIATE_TEST_SUITE_P(
    Levels, OccupyTaxBadge,
    ::testing::Values(TaxBadgeCase{"UnbuiltOverTheSeat", 0, 100, true, {85.0f, -300.0f}},
                      TaxBadgeCase{"BuiltOverTheCastle", 1, 180, true, {0.0f, -200.0f}},
                      TaxBadgeCase{"ShortOfTheCoins", 1, 179, false, {}},
                      TaxBadgeCase{"LevelTenHasNone", 10, 1000000, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// After the first castle is built, closing the panel shows the next slot's seat appearing: the
// camera pans a slot to the right, the seat grows, the camera comes back. The castle just built
// keeps its model the whole time; what goes out of the picture is the camera, not the castle.
TEST_F(OccupyPanels, ClosingAfterTheFirstBuildShowsTheNextSeatAndKeepsTheCastle) {
    Prepare({0}, {}, 0, 500);
    OpenSlot(0);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(1.0f);
    ASSERT_EQ(Occupy().CastleLevel(0), 1);
    Tap(Named("Back"));
    const Transform& built = Castle(0).GetTransform();
    const Transform& nextSeat = *Castle(1).GetTransform().GetChild(OccupyCastleChildren::kSeat);
    float farthestX = MainCamera().GetTransform().Position().x;
    // Checked frame by frame because the camera returns to slot 0: looking only at the end would
    // miss both the pan and a castle that vanished for a moment. The trace adds the frame number
    // to a failure.
    for (int frame = 0; frame < static_cast<int>(3.0f / kFrame); ++frame) {
        Step(kFrame);
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_FALSE(built.GetChild(OccupyCastleChildren::kSeat)->GetGameObject().ActiveSelf());
        ASSERT_TRUE(built.GetChild(OccupyCastleChildren::kCastle)->GetGameObject().ActiveSelf());
        ASSERT_FLOAT_EQ(built.GetChild(OccupyCastleChildren::kCastle)->LocalScale().x, 1.0f);
        farthestX = std::max(farthestX, MainCamera().GetTransform().Position().x);
    }
    // The largest x seen must equal slot 1's view exactly, so the camera has to arrive there
    // without overshooting, and the last check has it back at slot 0.
    EXPECT_FLOAT_EQ(farthestX, OccupyScene::SlotViewX(1)) << "the camera visits the next seat";
    EXPECT_FLOAT_EQ(nextSeat.LocalScale().x, OccupyUIManager::kSeatScale);
    EXPECT_FLOAT_EQ(MainCamera().GetTransform().Position().x, OccupyScene::SlotViewX(0));
}

}  // namespace

}  // namespace sc::test
