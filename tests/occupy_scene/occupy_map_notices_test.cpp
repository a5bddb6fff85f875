#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "occupy/occupy_scene.h"
#include "occupy_scene_fixture.h"
#include "scenes/ui_templates.h"

namespace sc::test {

namespace {

// What the map and its panel say about themselves: the buttons' words, the video's tag, the
// seat the camera shows, the clock.
class OccupyMapNotices : public OccupySceneFixture {
  protected:
    std::string ButtonWord(const std::string& section) {
        return TextOf(SheetControl(section, "UpgradeButton")
                          .GetTransform()
                          .GetChild(ButtonChildren::kLabel)
                          ->GetGameObject());
    }
    bool ButtonTakesTaps(const std::string& section) {
        return SheetControl(section, "UpgradeButton").GetComponent<Button>()->IsInteractable();
    }
    bool SeatNoticeShown() { return Panels().m_seatNotice->ActiveInHierarchy(); }
    std::string SeatNoticeText() { return Panels().m_seatNoticeText->text; }
    bool ClockNoticeShown() {
        Transform* plate = Named("ClockNotice").GetTransform().GetChild(0);
        return plate->GetGameObject().ActiveInHierarchy();
    }
    std::string ClockNoticeText() {
        return TextOf(
            Named("ClockNotice").GetTransform().GetChild(0)->GetChild(0)->GetGameObject());
    }
};

struct ButtonCase {
    const char* name;
    int castle;
    int land;
    const char* castleWord;
    bool castleTaps;
    const char* landWord;
    bool landTaps;
};

class OccupyButtonWords : public OccupyMapNotices,
                          public ::testing::WithParamInterface<ButtonCase> {};

}  // namespace

// An empty seat is built; a castle or land at its top reads "MAX" and takes no tap.
TEST_P(OccupyButtonWords, SayWhatATapDoes) {
    const ButtonCase& c = GetParam();
    Prepare({c.castle}, {c.land}, 0, 100000);
    OpenSlot(0);
    EXPECT_EQ(ButtonWord("CastleSection"), c.castleWord);
    EXPECT_EQ(ButtonTakesTaps("CastleSection"), c.castleTaps);
    if (c.castle > 0) {
        EXPECT_EQ(ButtonWord("LandSection"), c.landWord);
        EXPECT_EQ(ButtonTakesTaps("LandSection"), c.landTaps);
    }
    if (c.castle == 0) {
        EXPECT_TRUE(SheetControl("CastleSection", "CastlePrice").ActiveSelf()) << "with its price";
        Tap(SheetControl("CastleSection", "UpgradeButton"));
        Step(0.2f);
        EXPECT_EQ(ButtonWord("CastleSection"), "Upgrade") << "built, it is raised from now on";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OccupyButtonWords,
    ::testing::Values(ButtonCase{"EmptySeat", 0, 1, "Build", true, "", false},
                      ButtonCase{"Built", 5, 2, "Upgrade", true, "Upgrade", true},
                      ButtonCase{"AtTheTop", 10, 5, "MAX", false, "MAX", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OccupyMapNotices, AVideoLandUpgradeShowsAGreenTagThatSaysVideo) {
    Prepare({1}, {2}, 0, 0);
    OpenSlot(0);
    GameObject& tag = SheetControl("LandSection", "LandPrice")
                          .GetTransform()
                          .GetChild(LandPriceChildren::kVideo)
                          ->GetGameObject();
    ASSERT_TRUE(tag.ActiveInHierarchy());
    EXPECT_EQ(tag.GetComponent<Image>()->color, UiTemplates::kVideoButtonColor);
    EXPECT_EQ(TextOf(tag.GetTransform().Find("VideoWord")->GetGameObject()), "Video");
    EXPECT_EQ(tag.GetTransform().Find("VideoBadge")->GetGameObject().GetComponent<Image>()->color,
              glm::vec4(1.0f))
        << "the badge in its own colours, not darkened";
}

// At the top level the crown's standard stands on the castle: the tax bubble hangs above it.
TEST_F(OccupyMapNotices, AtTheTopLevelTheBubbleHangsAboveTheCrownsStandard) {
    Prepare({9}, {}, 0, 0);
    Transform& castle = Castle(0).GetTransform();
    const Transform& anchor = *castle.Find("Castle/Top/BubbleAnchor");
    const float belowTheTop = anchor.Position().y;
    Castle(0).RefreshCastleMesh(OccupyManager::kMaxCastleLevel);
    const Transform* standard = castle.Find("Decorations/Decoration8/Standard");
    ASSERT_NE(standard, nullptr);
    ASSERT_TRUE(standard->GetGameObject().ActiveInHierarchy());
    const float standardTip = standard->Position().y + standard->LossyScale().y;
    EXPECT_GT(anchor.Position().y, standardTip);
    Castle(0).RefreshCastleMesh(9);
    EXPECT_FLOAT_EQ(anchor.Position().y, belowTheTop) << "below the top level, as before";
}

// Built, castle and land raised to 2, panel closed: the camera visits the next seat, and while
// it is away the map says which seat it shows; the castle keeps its model and its field all
// along, and the camera comes back to it.
TEST_F(OccupyMapNotices, TheNextSeatIsNamedWhileTheCameraShowsItAndTheCastleStays) {
    Prepare({0}, {1}, 0, 1000);
    OpenSlot(0);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(1.0f);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(1.0f);
    Tap(SheetControl("LandSection", "UpgradeButton"));
    Step(1.0f);
    ASSERT_EQ(Occupy().CastleLevel(0), 2);
    ASSERT_EQ(Occupy().CastleLandLevel(0), 2);
    Tap(Named("Back"));
    const Transform& built = Castle(0).GetTransform();
    bool named = false;
    for (int frame = 0; frame < static_cast<int>(3.5f / kFrame); ++frame) {
        Step(kFrame);
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_TRUE(built.GetChild(OccupyCastleChildren::kCastle)->GetGameObject().ActiveSelf());
        ASSERT_FALSE(built.GetChild(OccupyCastleChildren::kSeat)->GetGameObject().ActiveSelf());
        ASSERT_EQ(Land(0).ShownPieces(), 1);
        const float x = MainCamera().GetTransform().Position().x;
        // Half-way to the next seat the castle is out of the picture: the notice must be up.
        if (x > (OccupyScene::SlotViewX(0) + OccupyScene::SlotViewX(1)) * 0.5f) {
            ASSERT_TRUE(SeatNoticeShown()) << "the camera shows another seat without a word";
            named = true;
        }
    }
    EXPECT_TRUE(named) << "the camera never went to the next seat";
    EXPECT_EQ(SeatNoticeText(), "Next castle site: opens at population LV.2");
    EXPECT_FALSE(SeatNoticeShown()) << "gone once the camera is back";
    EXPECT_FLOAT_EQ(MainCamera().GetTransform().Position().x, OccupyScene::SlotViewX(0));
}

// A population level that opens a new slot is announced, and the camera goes to show it.
TEST_F(OccupyMapNotices, ASlotThePopulationOpensIsAnnouncedAndShown) {
    Prepare({1}, {1}, 95, 1000);
    ASSERT_FALSE(Occupy().IsCastleOpen(1));
    OpenSlot(0);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    Step(2.0f);
    ASSERT_TRUE(Occupy().IsCastleOpen(1)) << "the reward reaches population level 2";
    Tap(Named("Back"));
    float farthest = MainCamera().GetTransform().Position().x;
    bool announced = false;
    for (int frame = 0; frame < static_cast<int>(4.0f / kFrame); ++frame) {
        Step(kFrame);
        farthest = std::max(farthest, MainCamera().GetTransform().Position().x);
        if (SeatNoticeShown() && SeatNoticeText() == "A new castle site is open!") announced = true;
    }
    EXPECT_TRUE(announced);
    EXPECT_FLOAT_EQ(farthest, OccupyScene::SlotViewX(1)) << "the camera goes to the new seat";
    EXPECT_FALSE(SeatNoticeShown());
    EXPECT_TRUE(Named("MainCanvas").GetComponent<CanvasGroup>()->interactable);
    // Announced once: coming back to the map later says nothing again.
    Step(2.0f);
    EXPECT_FALSE(SeatNoticeShown());
}

// A tax timer started while the clock was set ahead earns nothing until real time reaches its
// start: the map says so and for how long, and stops saying it once the castles earn again.
TEST_F(OccupyMapNotices, AClockSetAheadIsToldOnTheMapUntilRealTimeCatchesUp) {
    StoreLevels({3});
    ElapseTimer::Add(CastleTax::TimerName(0));
    ElapseTimer::AddSeconds(CastleTax::TimerName(0), 2 * 3600 + 5 * 60);
    Restart();
    EnterOccupy();
    Step(1.5f);
    ASSERT_TRUE(ClockNoticeShown());
    EXPECT_EQ(ClockNoticeText(), "The clock was set ahead: castles earn again in 2 h 05 min");
    EXPECT_EQ(CastleTax::Accrued(Occupy(), 0), 0);
    PassTime(2 * 3600);
    Step(1.5f);
    EXPECT_EQ(ClockNoticeText(), "The clock was set ahead: castles earn again in 5 min");
    PassTime(10 * 60);
    Step(1.5f);
    EXPECT_FALSE(ClockNoticeShown());
    EXPECT_GT(CastleTax::Accrued(Occupy(), 0), 0);
}

TEST_F(OccupyMapNotices, ARunningClockSaysNothing) {
    Prepare({3, 1}, {}, 200, 0);
    Step(1.5f);
    EXPECT_FALSE(ClockNoticeShown());
}

}  // namespace sc::test
