/*
 * Checks when the current enemy index advances after a foothold is reached, by ticking the engine
 * in fixed small frames and reading the index between steps.
 */
#include <gtest/gtest.h>

#include "tests/support/level_scene_fixture.h"

namespace sc::test {
namespace {

using C = CASTLE_CATEGORY;

class SectionChangeTest : public LevelSceneFixture {
  protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        // Three sections leave an index 2 free, so a change counted twice would show.
        mgr->InitializeLevelStat({Level({C::CASTLE, C::FOOTHOLD}), Level({C::CASTLE, C::FOOTHOLD}),
                                  Level({C::CASTLE, C::FOOTHOLD})},
                                 0, STAGE_CATEGORY::NORMAL);
        mgr->Init();
    }
    void Step(float seconds) {
        // Adding 0.5 rounds to the nearest frame; otherwise 2.3 - 2.2 could come out just under
        // 0.1 and lose one of its 10 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
    static constexpr float kFrame = 1.0f / 100.0f;
};

TEST_F(SectionChangeTest, TheNextEnemyBecomesCurrentAfterTheWholeCarryAcross) {
    // 0.5 s before the move, 0.75 s for it, 1 s after the climb resumes.
    const struct {
        float after;
        int current;
    } table[] = {{0.5f, 0}, {1.25f, 0}, {2.2f, 0}, {2.3f, 1}, {4.0f, 1}};
    mgr->GetFoothold(nullptr);
    float elapsed = 0.0f;
    for (const auto& row : table) {
        Step(row.after - elapsed);
        elapsed = row.after;
        EXPECT_EQ(mgr->CurrentEnemyIdx(), row.current) << "after " << row.after << " s";
    }
}

TEST_F(SectionChangeTest, ASecondFootholdRestartsTheChangeSoItCountsOnce) {
    mgr->GetFoothold(nullptr);
    Step(1.0f);
    mgr->GetFoothold(nullptr);
    // Now 3.2 s in: the first change was due at 2.25 s, the restarted one at 1 + 2.25 = 3.25 s.
    Step(2.2f);
    EXPECT_EQ(mgr->CurrentEnemyIdx(), 0) << "the first change was stopped";
    Step(0.1f);
    EXPECT_EQ(mgr->CurrentEnemyIdx(), 1);
    Step(3.0f);
    EXPECT_EQ(mgr->CurrentEnemyIdx(), 1);
}

}  // namespace
}  // namespace sc::test
