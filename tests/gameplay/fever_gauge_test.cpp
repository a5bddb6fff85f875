/*
 * Checks that the fever bar's fill image tracks the knight's fuel, and that the stage badge
 * matches the stage's kind. The fixture finds the gauge and its fill by object name in a built
 * stage. The fuel tests tap the button through the harness and read the fill after later frames,
 * while the badge tests hand the gauge a badge built by hand and make it refresh.
 */
#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "gameplay/fever_gauge.h"
#include "gameplay/player.h"
#include "stage/level_mgr.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

class FeverGaugeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>();
        gauge = GameObject::Find("FeverBar")->GetComponent<FeverGauge>();
        fill = GameObject::Find("FeverInner")->GetComponent<Image>();
    }
    // The press lasts exactly one frame. The release is only set here, so the knight sees it on
    // the next frame the test runs.
    void Tap() {
        stage->Hold(true);
        stage->Frame();
        stage->Hold(false);
    }

    std::unique_ptr<StageHarness> stage;
    FeverGauge* gauge = nullptr;
    Image* fill = nullptr;
};

TEST_F(FeverGaugeTest, TheFillFollowsTheFuelUpWithStepsAndDownWhileTheKnightHoldsStill) {
    stage->StartClimb();
    stage->Step(0.5f + StageHarness::kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    Tap();
    stage->Frame();
    EXPECT_NEAR(fill->fillAmount, 0.05f, 1e-6f);
    stage->Step(0.3f);
    Tap();
    stage->Step(0.25f);
    // Two steps add 0.05 each and 0.3 s of draining at a tenth per second takes 0.03, so about
    // 0.07 is expected. The margin covers the frames in which a step is still running.
    const float afterTwo = fill->fillAmount;
    // Two steps' fuel less what 0.3 s of holding still drained between them.
    EXPECT_NEAR(afterTwo, 0.1f - 0.3f / 10.0f, 0.015f);
    stage->Step(0.5f);
    EXPECT_NEAR(fill->fillAmount, afterTwo - 0.5f / 10.0f, 0.005f) << "a full bar drains in 10 s";
}

TEST_F(FeverGaugeTest, DuringFeverTheFillStartsFullAndEmptiesWithinFiveSeconds) {
    stage->StartClimb();
    stage->Step(0.5f + StageHarness::kFrame);
    // Fuel of exactly 1 does not start fever; the tap's step has to carry it above 1.
    stage->Knight().SetFeverFuelForTest(1.0f);
    Tap();
    stage->Frame();
    EXPECT_NEAR(fill->fillAmount, 1.0f, 0.02f);
    stage->Step(5.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
}

struct BadgeCase {
    STAGE_CATEGORY kind;
    bool badge, rare, epic;
};

class FeverBadgeTest : public FeverGaugeTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(FeverBadgeTest, TheBadgeShowsTheStageKind) {
    const BadgeCase c = GetParam();
    GameObject* badge = GameObject::Create("StageBadge");
    // The children are looked up by index later, so this creation order must agree with
    // StageBadgeChildren.
    for (const char* name : {"Frame", "Rare", "Epic"})
        GameObject::Create(name, &badge->GetTransform());
    gauge->m_stageCategory = &badge->GetTransform();
    stage->Level().SetStageCategoryForTest(c.kind);
    // The gauge was already active when the kind was set, so it is switched off and on to make it
    // apply the new kind.
    gauge->GetGameObject().SetActive(false);
    gauge->GetGameObject().SetActive(true);
    EXPECT_EQ(badge->ActiveSelf(), c.badge);
    EXPECT_EQ(
        badge->GetTransform().GetChild(StageBadgeChildren::kRare)->GetGameObject().ActiveSelf(),
        c.rare);
    EXPECT_EQ(
        badge->GetTransform().GetChild(StageBadgeChildren::kEpic)->GetGameObject().ActiveSelf(),
        c.epic);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FeverBadgeTest,
                         ::testing::Values(BadgeCase{STAGE_CATEGORY::NORMAL, false, false, false},
                                           BadgeCase{STAGE_CATEGORY::RARE, true, true, false},
                                           BadgeCase{STAGE_CATEGORY::EPIC, true, false, true}),
                         [](const ::testing::TestParamInfo<BadgeCase>& info) {
                             const auto& p = info.param;
                             return std::string(CaseName(ToString(p.kind)));
                         });

}  // namespace
}  // namespace sc::test
