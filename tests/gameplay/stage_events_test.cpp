/*
 * Plays a stage of two sections and compares the analytics events recorded by the services bridge
 * with the expected start, clear and fail names. Each test runs twice, in normal play and with the
 * map tool present, where the knight must send no stage events. StageEvents filters the stage's
 * record, and Expected turns the wanted list into an empty one for the map tool, so one test body
 * serves both modes. The lists are cumulative and ordered, so an extra, repeated or misplaced
 * event also fails.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "flow/master_manager.h"
#include "gameplay/player.h"
#include "services/external_functions.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

using Events = std::vector<std::string>;

// A stage of two sections with the services bridge up, so the knight's analytics events are
// recorded as the platform would receive them.
class StageEventsTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        StageHarness::Options options;
        options.services = true;
        options.mapTool = GetParam();
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(3, "Stage_normal_0003"),
                          StageHarness::Section(3, "Stage_hard_0012")},
            options);
    }

    bool InMapTool() const { return GetParam(); }
    Player& knight() { return stage->Knight(); }
    // Only the stage events: the bridge carries others too.
    Events StageEvents() const {
        Events all = stage->Events();
        std::erase_if(all, [](const std::string& e) { return !e.starts_with("Stage_"); });
        return all;
    }
    Events Expected(Events events) const { return InMapTool() ? Events{} : events; }
    // kills is the total since the stage began, not the number still to come, so the second
    // section is awaited with 2. The hold is released on success and on the 30 s timeout alike,
    // which leaves no climb running into the next step.
    bool ClimbUntilKill(int kills) {
        stage->Hold(true);
        const bool done =
            stage->StepUntil([&] { return knight().CurrentCastleIdx() >= kills; }, 30.0f);
        stage->Hold(false);
        return done;
    }

    std::unique_ptr<StageHarness> stage;
};

TEST_P(StageEventsTest, TheBridgeRecordsWhatItIsGiven) {
    Ostrel::ExternalFunctions* bridge = Ostrel::ExternalFunctions::Instance();
    ASSERT_NE(bridge, nullptr);
    ASSERT_TRUE(bridge->IsAnalyticsInitialized.load());
    bridge->LogEvent("Probe");
    // Compares the whole record, not just the stage events, so nothing else may have been logged
    // before the probe in either mode.
    EXPECT_EQ(stage->Events(), Events{"Probe"})
        << "the editor's silence comes from the knight, not from a dead bridge";
    EXPECT_EQ(knight().IsThisMapTool(), InMapTool());
}

TEST_P(StageEventsTest, EachSectionStartsAndClearsUnderItsNameWithoutTheStagePrefix) {
    stage->StartClimb();
    EXPECT_EQ(StageEvents(), Expected({"Stage_start_normal_0003"}));

    ASSERT_TRUE(ClimbUntilKill(1));
    EXPECT_EQ(StageEvents(), Expected({"Stage_start_normal_0003", "Stage_clear_normal_0003"}))
        << "the clear names the section just finished, in the frame of the kill";

    // Across the foothold: the next climb starts 1.25 s later (5 s of real time at the
    // kill's slow motion for its first 0.2 s).
    ASSERT_TRUE(stage->StepUntil([&] { return StageEvents().size() >= 3 || InMapTool(); }, 4.0f));
    // Beside the map tool the wait above ends at once, so this step is what carries that run past
    // the 1.25 s start of the next climb. In play it shows that no fourth event follows.
    stage->Step(1.5f);
    EXPECT_EQ(StageEvents(), Expected({"Stage_start_normal_0003", "Stage_clear_normal_0003",
                                       "Stage_start_hard_0012"}));

    ASSERT_TRUE(ClimbUntilKill(2));
    // Leaves time for a wrongly started further section to appear in the record.
    stage->Step(2.0f);
    EXPECT_EQ(StageEvents(), Expected({"Stage_start_normal_0003", "Stage_clear_normal_0003",
                                       "Stage_start_hard_0012", "Stage_clear_hard_0012"}))
        << "the top's kill clears the last section once, and nothing starts after it";
}

TEST_P(StageEventsTest, ADeathFailsTheCurrentSectionOnceHowEverOftenItIsStruck) {
    stage->StartClimb();
    ASSERT_TRUE(ClimbUntilKill(1));
    // Takes him over the foothold into the second section, so that the failure has to name
    // hard_0012 and not the section already cleared.
    stage->Step(3.0f);
    MasterManager* master = GameObject::Find("MasterManager")->GetComponent<MasterManager>();
    // Two game-overs in one frame and a direct death one frame later: three attempts, of which one
    // may leave a fail event.
    master->GameOver();
    master->GameOver();
    stage->Frame();
    knight().Dead();
    stage->Step(0.5f);
    EXPECT_EQ(StageEvents(), Expected({"Stage_start_normal_0003", "Stage_clear_normal_0003",
                                       "Stage_start_hard_0012", "Stage_fail_hard_0012"}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, StageEventsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // gtest appends this to each test name: false becomes InPlay, true
                             // becomes BesideTheMapTool.
                             return info.param ? "BesideTheMapTool" : "InPlay";
                         });

}  // namespace
}  // namespace sc::test
