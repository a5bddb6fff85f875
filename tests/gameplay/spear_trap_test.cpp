#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/transform.h"
#include "gameplay/spear_trap.h"
#include "stage/castle_factory.h"
#include "tests/support/case_names.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

struct SpearCycleCase {
    float pushBackSpeed;
    float waitTime;
    // 1 / pushBackSpeed + 2 * waitTime + 1.75 s; every cycle takes one frame more.
    float cycleSeconds;
};

class SpearCycleTest : public ::testing::TestWithParam<SpearCycleCase> {};

// Frames in which the spear passes z = -0.2 on its way back into the wall: one per cycle, always
// the same time into the pull.
std::vector<int> PullFrames(StageHarness& stage, SpearTrap& spear, int frames) {
    Transform& part = *spear.GetTransform().GetChild(FloorChildren::kTrapPart);
    std::vector<int> pulls;
    float last = part.LocalPosition().z;
    for (int i = 0; i < frames; ++i) {
        stage.Frame();
        const float z = part.LocalPosition().z;
        if (last >= -0.2f && z < -0.2f) pulls.push_back(i);
        last = z;
    }
    return pulls;
}

TEST_P(SpearCycleTest, EveryCycleLastsItsSecondsAndOneFrame) {
    const SpearCycleCase c = GetParam();
    StageHarness stage;
    SpearTrap* spear = CastleFactory::getInstance()
                           ->CreateSpearTrap(6, true, LADDER_CATEGORY::NORMAL)
                           ->GetComponent<SpearTrap>();
    ASSERT_NE(spear, nullptr);
    stage.Frame();
    spear->m_fPushBackSpeed = c.pushBackSpeed;
    spear->m_fWaitTime = c.waitTime;
    spear->ActiveTrap(true);
    const int cycleFrames = static_cast<int>(std::lround(c.cycleSeconds / StageHarness::kFrame));
    const std::vector<int> pulls = PullFrames(stage, *spear, 4 * cycleFrames + 30);
    ASSERT_GE(pulls.size(), 4u);
    // Started between two frames, the first cycle counts from the frame before; the stage
    // starts its traps inside a frame, as every later cycle does.
    for (std::size_t i = 2; i < pulls.size(); ++i)
        EXPECT_EQ(pulls[i] - pulls[i - 1], cycleFrames + 1) << "cycle " << i;
}

INSTANTIATE_TEST_SUITE_P(Settings, SpearCycleTest,
                         ::testing::Values(SpearCycleCase{2.0f, 1.0f, 4.25f},
                                           SpearCycleCase{2.0f, 0.2f, 2.65f},
                                           SpearCycleCase{1.0f, 0.3f, 3.35f},
                                           SpearCycleCase{4.0f, 0.5f, 3.0f},
                                           SpearCycleCase{2.0f, 0.1f, 2.45f}),
                         [](const ::testing::TestParamInfo<SpearCycleCase>& info) {
                             const auto& p = info.param;
                             return std::string("Speed" + NumberName(p.pushBackSpeed) + "_Wait" +
                                                NumberName(p.waitTime));
                         });

}  // namespace
}  // namespace sc::test
