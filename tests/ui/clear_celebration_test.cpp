/*
 * Checks the celebration after a stage clear: its bursts, pieces and bangs, its pace in slow
 * motion, and that it leaves the shared random source alone. ShowClear takes the game through the
 * play panel to the clear, and WaitForCheer steps to the frame where the celebration appears, so
 * later steps are timed from there.
 */
#include "ui/ui_clear_celebration.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/random.h"
#include "tests/support/master_fixture.h"

namespace sc::test {
namespace {

// The real master scene: a clear of each stage kind, shown as the run controller shows it.
class ClearCelebrationTest : public MasterFixture {
  protected:
    // `true` includes inactive children, as the celebration is looked up before its panel is
    // shown.
    UIClearCelebration& CelebrationOn(MASTER_UI_PANEL panel) {
        return *PanelObject(panel).GetComponentInChildren<UIClearCelebration>(true);
    }
    // The kind is set before SetClearUI, since the panel and the bursts depend on it.
    void ShowClear(STAGE_CATEGORY kind) {
        Level().SetStageCategoryForTest(kind);
        ui->ChangePanel(MASTER_UI_PANEL::IN_GAME);
        Step(1.0f);
        ui->SetClearUI(300);
    }
    SilentAudioBackend& Audio() { return *AudioEngine::Current().Silent(); }
    // Frames until the panel's show has begun (after the play panel's exit), at most 2 s.
    UIClearCelebration& WaitForCheer(MASTER_UI_PANEL panel) {
        UIClearCelebration& cheer = CelebrationOn(panel);
        // Stops at the first active frame. If 120 frames pass without one, the test is marked
        // failed but still gets the object.
        for (int i = 0; i < 120 && !cheer.GetGameObject().ActiveInHierarchy(); ++i)
            engine.Tick(kFrame);
        EXPECT_TRUE(cheer.GetGameObject().ActiveInHierarchy()) << "the panel was not shown";
        return cheer;
    }
};

TEST_F(ClearCelebrationTest, EachKindOfClearCheersAsLoudAsItIsRare) {
    struct Case {
        STAGE_CATEGORY kind;
        MASTER_UI_PANEL panel;
        int bursts;
    };
    for (const Case& c : {Case{STAGE_CATEGORY::NORMAL, MASTER_UI_PANEL::CLEAR, 1},
                          Case{STAGE_CATEGORY::RARE, MASTER_UI_PANEL::CLEAR, 2},
                          Case{STAGE_CATEGORY::EPIC, MASTER_UI_PANEL::ROULETTE, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The counts run on through the loop, so they are compared with a baseline: RARE starts
        // with NORMAL's one bang already counted. The three clips are summed because it does not
        // matter which one a burst plays.
        const int bangs = Audio().CountPlayed("firework_00") + Audio().CountPlayed("firework_01") +
                          Audio().CountPlayed("firework_02");
        ShowClear(c.kind);
        UIClearCelebration& cheer = WaitForCheer(c.panel);
        EXPECT_EQ(cheer.BurstsPlayed(), 1) << "the first burst comes with the panel";
        EXPECT_EQ(cheer.PiecesFlying(), UIClearCelebration::PiecesPerBurst(c.kind));
        Step(1.0f);
        EXPECT_EQ(cheer.BurstsPlayed(), c.bursts);
        EXPECT_EQ(Audio().CountPlayed("firework_00") + Audio().CountPlayed("firework_01") +
                      Audio().CountPlayed("firework_02"),
                  bangs + c.bursts);
        Step(2.0f);
        EXPECT_EQ(cheer.PiecesFlying(), 0) << "every piece has landed";
        // NORMAL and RARE share the CLEAR panel, so it is left before the next case waits for it
        // to appear.
        ui->ChangePanel(MASTER_UI_PANEL::MAIN_LOBBY);
        Step(1.0f);
    }
}

TEST_F(ClearCelebrationTest, TheCheerRunsThroughTheLastKillsSlowMotion) {
    // At this scale 0.45 s of frames is about 0.11 s of game time.
    Time::SetScale(0.25f);
    ShowClear(STAGE_CATEGORY::RARE);
    UIClearCelebration& cheer = WaitForCheer(MASTER_UI_PANEL::CLEAR);
    Step(0.45f);
    EXPECT_EQ(cheer.BurstsPlayed(), 2)
        << "0.45 s of real time holds both bursts, whatever the game's speed";
    // The checks above do not end the test when they fail, so the scale is put back either way.
    Time::SetScale(1.0f);
}

TEST_F(ClearCelebrationTest, TheCheerTakesNoNumberFromTheGamesRandomSource) {
    ShowClear(STAGE_CATEGORY::NORMAL);
    Random& shared = Random::Shared();
    // Two copies are compared by their next draw: one number taken by the celebration would put
    // them out of step. Drawing from copies leaves the shared source itself as it was.
    const Random before = shared;
    Step(1.5f);
    Random after = shared;
    Random untouched = before;
    EXPECT_EQ(after.Range(0, 1 << 30), untouched.Range(0, 1 << 30));
}

}  // namespace
}  // namespace sc::test
