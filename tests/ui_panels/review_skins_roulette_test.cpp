/*
 * Checks roulette spins and the skin unlocks they lead to, then skin numbering and a skin change
 * made while there is no knight. The roulette fixture saves stage and unlock count before the
 * scene loads, then builds and shows the panel. SpinFrames runs one whole spin, so tests can
 * compare durations and results.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "panels_fixture.h"
#include "scenes/knight_template.h"
#include "ui/ui_roulette.h"

namespace sc::test {

namespace {

template <int Stage, int Unlocked>
class RouletteReview : public PanelsFixture<> {
  protected:
    void BeforeMasterLoads() override {
        // Both members are read by the base call, so they have to be set first.
        stage = Stage;
        unlocked = Unlocked;
        PanelsFixture<>::BeforeMasterLoads();
    }
    void SetUp() override {
        PanelsFixture<>::SetUp();
        roulette =
            &PanelBuilders::BuildRoulettePanel(PanelTransform(MASTER_UI_PANEL::ROULETTE), [] {});
        Show(MASTER_UI_PANEL::ROULETTE);
    }
    // Starts a spin and steps until it has stopped; returns the frames it ran.
    int SpinFrames() {
        const int tries = roulette->iTryCount;
        roulette->RouletteGo();
        // The try count rises when the spin really starts, which can be some frames after the
        // request. Waiting is capped at 720 frames and the spin itself at 1200, so a stuck wheel
        // ends the helper. Only frames after the start are returned.
        for (int frame = 0; roulette->iTryCount == tries && frame < 60 * 12; ++frame)
            engine.Tick(kFrame);
        EXPECT_EQ(roulette->iTryCount, tries + 1) << "the spin did not start";
        int frames = 0;
        for (; roulette->IsSpinning() && frames < 60 * 20; ++frames) engine.Tick(kFrame);
        return frames;
    }
    bool Active(Transform* t) { return t->GetGameObject().ActiveSelf(); }

    UIRoulette* roulette = nullptr;
};

using ScriptedReview = RouletteReview<12, -1>;
using LastSkinReview = RouletteReview<20, SkinManager::kSkinCount - 1>;

TEST_F(ScriptedReview, TheFreeFirstSpinLastsTheSameEveryTimeAndAsksForNoVideo) {
    const int first = SpinFrames();
    EXPECT_FALSE(Ostrel::ExternalFunctions::Instance()->IsStartAdvertise);
    EXPECT_EQ(roulette->iSelectedIdx, 2);
    // Hiding and showing the panel begins a new round, so the next spin is again the scripted
    // first one.
    PanelObject(MASTER_UI_PANEL::ROULETTE).SetActive(false);
    Show(MASTER_UI_PANEL::ROULETTE);
    const int second = SpinFrames();
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(roulette->iSelectedIdx, 2);
}

TEST_F(LastSkinReview, WinningTheLastLockedSkinLeavesTheNextSpinsOpen) {
    // Every slot holds the skin prize, so the first spin wins it wherever the light stops.
    roulette->m_prizeList.assign(UIRoulette::kSlotCount, UIRoulette::PRIZE::SKIN);
    const int coins = Game().CurrentCoin();
    SpinFrames();
    EXPECT_EQ(SkinManager::getInstance()->UnlockedSkin(), SkinManager::kSkinCount);
    EXPECT_EQ(SkinManager::getInstance()->GetNextSkinIdx(), -1);
    EXPECT_TRUE(Active(roulette->m_transform_buttons)) << "spins are left";
    EXPECT_FALSE(Active(roulette->m_transform_nextButton));
    // Gives a late coin payout time to arrive before the balance is compared.
    Step(3.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins) << "the skin is paid instead of coins";
}

class NextSkinReview : public PanelsFixture<> {};

TEST_F(NextSkinReview, TheNextItemIsNumberedFromOneUntilAllAreUnlocked) {
    SkinManager& skins = *SkinManager::getInstance();
    const struct {
        int unlocked;
        int next;
    } cases[] = {{0, 1}, {2, 3}, {19, 20}, {20, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Prefs::Secure().SetInt("UnlockedSkin", c.unlocked);
        EXPECT_EQ(skins.GetNextSkinIdx(), c.next);
        EXPECT_EQ(skins.UnlockedSkin(), c.unlocked);
    }
}

TEST_F(NextSkinReview, ASelectionMadeWhileTheKnightIsRebuiltWaitsForHim) {
    SkinManager& skins = *SkinManager::getInstance();
    // The test selects skin 1, so each mesh list needs an entry at index 1.
    ASSERT_GE(skins.m_mesh_bodies.size(), 2u);
    ASSERT_GE(skins.m_mesh_heads.size(), 2u);
    // Taken before the knight is destroyed, because it is reached through him and the new knight
    // needs the same parent.
    Transform* objects = Knight().GetTransform().Parent();
    Destroy(&Knight().GetGameObject());
    engine.Tick(kFrame);
    ASSERT_EQ(master->GetPlayer(), nullptr);

    skins.SaveSkin(1);
    skins.RefreshSkin();
    Step(0.2f);
    EXPECT_TRUE(skins.IsRoutineRunning("RefreshSkin_Routine")) << "it waits for a knight";

    GameObject* knight = nullptr;
    {
        BuildScope scope;
        knight = BuildKnight(objects);
    }
    // Run again so that the master picks up the new knight; the waiting routine can then dress
    // him.
    master->Start();
    engine.Tick(kFrame);
    ASSERT_EQ(master->GetPlayer(), knight->GetComponent<Player>());
    Transform* model = knight->GetTransform().GetChild(0);
    // The model's first child carries the body mesh and its second the head mesh.
    EXPECT_EQ(model->GetChild(0)->GetGameObject().GetComponent<MeshRenderer>()->mesh,
              skins.m_mesh_bodies[1]);
    EXPECT_EQ(model->GetChild(1)->GetGameObject().GetComponent<MeshRenderer>()->mesh,
              skins.m_mesh_heads[1]);
    EXPECT_FALSE(skins.IsRoutineRunning("RefreshSkin_Routine"));
}

}  // namespace

}  // namespace sc::test
