/*
 * Boots the game on stored castle and land levels, opens the occupy map and reads transforms,
 * active flags and animator states to see that the models follow the numbers. Castles and lands
 * are checked by what is active under them, wagons by running the map forward and watching where
 * they are. Two tests act through the upgrade panel and one calls the land directly. An upgraded
 * castle swaps its model late, so the number of frames run before a check matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/anim/animator.h"
#include "engine/ui/canvas_group.h"
#include "occupy/occupy_ambient_objects.h"
#include "occupy_scene_fixture.h"

namespace sc::test {

namespace {

class OccupyModels : public OccupySceneFixture {
  protected:
    Transform& Decorations(int slot) {
        return *Castle(slot).GetTransform().GetChild(OccupyCastleChildren::kDecorations);
    }
    // Counts active children, because hidden decorations stay in the hierarchy: a level 5 castle
    // has 9 children and 4 shown. The shown count is the level minus one.
    int ShownDecorations(int slot) {
        int shown = 0;
        for (Transform* d : Decorations(slot).Children())
            if (d->GetGameObject().ActiveSelf()) ++shown;
        return shown;
    }
    float TopHeight(int slot) {
        return Castle(slot)
            .GetTransform()
            .GetChild(OccupyCastleChildren::kCastle)
            ->GetChild(OccupyKeepChildren::kTop)
            ->LocalPosition()
            .y;
    }
    int Wagons() { return Named("Wagons").GetTransform().ChildCount(); }
};

TEST_F(OccupyModels, ACastleShowsItsLevelInDecorationsAndTheHeightOfItsTop) {
    // Only slots 0 to 2 get a level, so nothing is stored for slot 3 and it stands as the empty
    // seat.
    Prepare({5, 5, 1}, {}, 400, 0);
    EXPECT_EQ(Decorations(0).ChildCount(), 9);
    EXPECT_EQ(ShownDecorations(0), 4) << "level 5 shows decorations 0 to 3";
    EXPECT_TRUE(Decorations(0).GetChild(3)->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(TopHeight(0), 7.5f);
    EXPECT_FLOAT_EQ(TopHeight(1), 9.0f) << "slot 1's keep is taller";
    EXPECT_EQ(ShownDecorations(2), 0);
    EXPECT_FLOAT_EQ(TopHeight(2), 5.0f);
    Transform& empty = Castle(3).GetTransform();
    EXPECT_TRUE(empty.GetChild(OccupyCastleChildren::kSeat)->GetGameObject().ActiveSelf())
        << "a seat";
    EXPECT_FALSE(empty.GetChild(OccupyCastleChildren::kCastle)->GetGameObject().ActiveSelf());
}

TEST_F(OccupyModels, AnUpgradeBouncesTheCastleAndChangesTheModelATenthLater) {
    Prepare({4}, {}, 0, 100000);
    OpenSlot(0);
    // Tap runs just two frames, so the checks below see level 5 already stored while the model
    // still shows level 4's three decorations.
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    EXPECT_EQ(Occupy().CastleLevel(0), 5);
    EXPECT_EQ(ShownDecorations(0), 3) << "the old model for a moment";
    EXPECT_EQ(Castle(0).GetGameObject().GetComponent<Animator>()->CurrentStateName(), "upgrade");
    Step(0.15f);
    EXPECT_EQ(ShownDecorations(0), 4);
}

TEST_F(OccupyModels, RaisingTheLandShowsAndPopsItsNewPiece) {
    Prepare({1}, {2}, 0, 0);
    EXPECT_EQ(Land(0).ShownPieces(), 1);
    Land(0).LandLevelUp(3);
    Step(kFrame);
    EXPECT_EQ(Land(0).ShownPieces(), 2);
    EXPECT_EQ(Land(0)
                  .GetTransform()
                  .GetChild(1)
                  ->GetGameObject()
                  .GetComponent<Animator>()
                  ->CurrentStateName(),
              "up");
}

TEST_F(OccupyModels, TwoTapsShortOfCoinsRestartThePopUpFromNothing) {
    Prepare({1}, {}, 0, 0);
    OpenSlot(0);
    CanvasGroup& popup = *Named("NeedMoreGold").GetComponent<CanvasGroup>();
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    // Read two frames after the first tap and again two frames after the second: a fade that
    // carried on instead of restarting would stand higher the second time.
    const float first = popup.alpha;
    EXPECT_GT(first, 0.0f);
    Tap(SheetControl("CastleSection", "UpgradeButton"));
    EXPECT_NEAR(popup.alpha, first, 0.02f) << "the fade began again from 0";
}

TEST_F(OccupyModels, NoPeopleNoWagons) {
    Prepare({1}, {}, 0, 0);
    Step(100.0f);
    EXPECT_EQ(Wagons(), 0);
}

TEST_F(OccupyModels, WagonsComeAfterTenToFifteenSecondsAndCrossTheMap) {
    Prepare({1}, {}, 30, 0);
    Step(9.9f);
    EXPECT_EQ(Wagons(), 0);
    Step(5.2f);
    ASSERT_EQ(Wagons(), 1) << "the first wagon 10 to 15 s after the map opens";
    Transform& wagon = *Named("Wagons").GetTransform().GetChild(0);
    EXPECT_NEAR(wagon.Position().z, 0.0f, 1e-3f);
    const float x = wagon.Position().x;
    Step(10.0f);
    EXPECT_NEAR(wagon.Position().x - x, 20.0f, 0.2f) << "2 units a second";
    Step(55.5f);  // 80.6 s since the map opened: 15 + 65 at the latest
    EXPECT_GE(Wagons(), 2) << "the next 45 to 65 s after the first";
    // By now 175.5 s have passed since x was read, about 351 units of travel at 2 units a second.
    Step(110.0f);
    auto* ambient = Named("Ambient").GetComponent<OccupyAmbientObjects>();
    EXPECT_LT(Wagons(), ambient->WagonsMade()) << "a wagon at x = 250 is gone";
}

}  // namespace

}  // namespace sc::test
