/*
 * Plays the prize roulette through its real panel and checks what a spin costs, where the light
 * may stop, what is paid and when the roulette ends. The stage and the number of unlocked skins
 * are stored before the scene loads, since they decide whether the first spin is scripted and what
 * the skin slot offers. One fixture follows the light from slot to slot and another measures the
 * length of a spin in frames; both start it with RouletteGo and wait for TryCount to rise before
 * watching it run. The last tests cover the skin manager, which numbers the next prize and dresses
 * the knight.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "common/child_slots.h"
#include "engine/core/engine.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/ui/image.h"
#include "panels_fixture.h"
#include "scenes/knight_template.h"
#include "ui/ui_roulette.h"

namespace sc::test {

namespace {

// The base depends on the template argument M, so its members have to be reached through this-> or
// Base::, or they would not be found.
template <int Stage, int Unlocked, AdsMode M = AdsMode::Complete>
class RouletteTest : public PanelsFixture<M> {
  protected:
    using Base = PanelsFixture<M>;
    void BeforeMasterLoads() override {
        this->stage = Stage;
        this->unlocked = Unlocked;
        Base::BeforeMasterLoads();
    }
    void SetUp() override {
        Base::SetUp();
        // The empty callback satisfies the builder; these tests look at the panel's own state, not
        // at what follows it.
        roulette = &PanelBuilders::BuildRoulettePanel(
            this->PanelTransform(MASTER_UI_PANEL::ROULETTE), [] {});
        this->Show(MASTER_UI_PANEL::ROULETTE);
    }
    bool Lit(int slot) {
        return roulette->m_prizeTransform[slot]
            ->GetChild(PrizeSlotChildren::kHighlight)
            ->GetGameObject()
            .ActiveSelf();
    }
    // Returns the first lit slot, or -1 when the light is out, as it is before a first spin.
    int LitSlot() {
        for (int i = 0; i < UIRoulette::kSlotCount; ++i)
            if (Lit(i)) return i;
        return -1;
    }
    // Spins and steps until the light stops; returns how many times it moved.
    int Spin() {
        // TryCount rises when a spin really starts, so the old value tells a started spin from one
        // still waiting for its video. The wait is capped at 720 frames, so a spin that never
        // starts fails the check instead of hanging the test.
        const int tries = roulette->TryCount();
        int moves = 0;
        int last = LitSlot();
        roulette->RouletteGo();
        // A video answers on a later frame.
        for (int frame = 0; roulette->TryCount() == tries && frame < 60 * 12; ++frame)
            this->engine.Tick(this->kFrame);
        EXPECT_EQ(roulette->TryCount(), tries + 1) << "the spin did not start";
        // The light may already have moved in the frames spent waiting; that step is counted here
        // because the loop below only sees later ones.
        if (LitSlot() != last) ++moves;
        last = LitSlot();
        for (int frame = 0; roulette->IsSpinning() && frame < 60 * 20; ++frame) {
            this->engine.Tick(this->kFrame);
            const int now = LitSlot();
            // Slots won earlier must stay dark on every frame of the spin, not just at its end.
            for (int taken : roulette->EmptyPrizeIdx())
                EXPECT_FALSE(Lit(taken)) << "slot " << taken;
            // Dark frames are not counted as moves, but a slot that lights up after one is.
            if (now != last && now != -1) ++moves;
            last = now;
        }
        EXPECT_FALSE(roulette->IsSpinning());
        return moves;
    }
    bool NextShown() { return roulette->m_transform_nextButton->GetGameObject().ActiveSelf(); }
    bool SpinShown() { return roulette->m_transform_buttons->GetGameObject().ActiveSelf(); }
    bool BadgeShown() {
        return roulette->m_transform_buttons->GetChild(RouletteButtonsChildren::kSpin)
            ->GetChild(SpinButtonChildren::kVideoBadge)
            ->GetGameObject()
            .ActiveSelf();
    }
    // Gives a prize 3 s to reach the balance before it is read, so a payout is not missed and a
    // wrong one is not overlooked.
    int CoinsAfterTokens() {
        this->Step(3.0f);
        return this->Game().CurrentCoin();
    }

    UIRoulette* roulette = nullptr;
};

using ScriptedRoulette = RouletteTest<12, -1>;
using ScriptedAllSkins = RouletteTest<12, SkinManager::kSkinCount>;
using NightRoulette = RouletteTest<20, SkinManager::kSkinCount>;
using OneSkinLeft = RouletteTest<20, SkinManager::kSkinCount - 1>;
using OfflineRoulette = RouletteTest<20, -1, AdsMode::Offline>;

// On this stage the first spin is free and its result fixed: slot 2, which holds the skin. The
// store's default leaves two skins unlocked, so winning makes it 3, both in the manager and in the
// saved value. A skin win closes the roulette after one spin, with the next button in place of the
// spin button.
TEST_F(ScriptedRoulette, TheFirstSpinTicksEighteenTimesLandsOnTheSkinAndEndsTheRoulette) {
    EXPECT_TRUE(roulette->IsForceGetPrize());
    EXPECT_FALSE(BadgeShown());
    ASSERT_EQ(roulette->m_prizeList[2], UIRoulette::PRIZE::SKIN);
    const int coins = Game().CurrentCoin();
    // The light moves on each of the 18 ticks and once more when it stops.
    EXPECT_EQ(Spin(), 18 + 1);
    EXPECT_EQ(roulette->SelectedIdx(), 2);
    EXPECT_EQ(LitSlot(), 2);
    EXPECT_EQ(SkinManager::getInstance()->UnlockedSkin(), 3);
    EXPECT_EQ(Prefs::Secure().GetInt("UnlockedSkin", 0), 3);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(SpinShown());
    EXPECT_EQ(CoinsAfterTokens(), coins);
}

TEST_F(ScriptedRoulette, TheSkinSlotShowsTheNextSkinsPictureWithoutAmount) {
    Transform* content = roulette->m_prizeTransform[2]->GetChild(PrizeSlotChildren::kContent);
    // With two skins unlocked the next one is number 3, so its picture is expected; a skin has no
    // amount to show.
    EXPECT_EQ(content->GetChild(PrizeContentChildren::kPicture)
                  ->GetGameObject()
                  .GetComponent<Image>()
                  ->sprite,
              PanelBuilders::SkinItemSprite(3));
    EXPECT_FALSE(content->GetChild(PrizeContentChildren::kAmount)->GetGameObject().ActiveSelf());
}

// With no skin left to give, slot 2 turns into a coin prize, and both its label and its payout
// must say 1500. As no skin is won, the roulette goes on for the full three spins, all without the
// video badge.
TEST_F(ScriptedAllSkins, EverySkinUnlockedPaysFifteenHundredAndTheNextSpinsNeedNoVideo) {
    Transform* content = roulette->m_prizeTransform[2]->GetChild(PrizeSlotChildren::kContent);
    EXPECT_EQ(content->GetChild(PrizeContentChildren::kAmount)
                  ->GetGameObject()
                  .GetComponent<Text>()
                  ->text,
              "1500");
    const int coins = Game().CurrentCoin();
    Spin();
    ASSERT_EQ(roulette->SelectedIdx(), 2);
    EXPECT_EQ(CoinsAfterTokens(), coins + 1500);
    EXPECT_TRUE(SpinShown());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(NextShown());
    Spin();
    EXPECT_TRUE(SpinShown());
    Spin();
    EXPECT_EQ(roulette->TryCount(), 3);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(SpinShown());
    // Tries a spin beyond the limit; it must be refused at once, with no frame stepped.
    roulette->RouletteGo();
    EXPECT_FALSE(roulette->IsSpinning()) << "a fourth spin";
}

TEST_F(NightRoulette, ThreeVideoSpinsWinThreeDifferentSlotsAndTheThirdEndsIt) {
    EXPECT_FALSE(roulette->IsForceGetPrize());
    EXPECT_TRUE(BadgeShown());
    // A set drops repeats, so a size of 3 after three spins proves that no slot was won twice.
    std::set<int> won;
    for (int spin = 1; spin <= 3; ++spin) {
        Spin();
        EXPECT_EQ(roulette->TryCount(), spin);
        won.insert(roulette->SelectedIdx());
        EXPECT_EQ(NextShown(), spin == 3);
        if (spin < 3) {
            EXPECT_TRUE(BadgeShown());
        }
    }
    EXPECT_EQ(won.size(), 3u);
    // The list of taken slots is one shorter than the slots won, as no further spin has to avoid
    // the last of them.
    EXPECT_EQ(roulette->EmptyPrizeIdx().size(), 2u);
}

TEST_F(NightRoulette, EachActivationStartsANewRoulette) {
    Spin();
    ASSERT_EQ(roulette->TryCount(), 1);
    // Hiding and showing the panel must clear the tries, the selection, the taken slots and the
    // light left by the spin above.
    PanelObject(MASTER_UI_PANEL::ROULETTE).SetActive(false);
    Show(MASTER_UI_PANEL::ROULETTE);
    EXPECT_EQ(roulette->TryCount(), 0);
    EXPECT_EQ(roulette->SelectedIdx(), -1);
    EXPECT_TRUE(roulette->EmptyPrizeIdx().empty());
    EXPECT_EQ(LitSlot(), -1);
    std::vector<UIRoulette::PRIZE> prizes = roulette->m_prizeList;
    // Sorting takes the slot order out of the comparison, which leaves the rule that each of the
    // four prizes appears exactly once.
    std::sort(prizes.begin(), prizes.end());
    EXPECT_EQ(prizes,
              (std::vector<UIRoulette::PRIZE>{UIRoulette::PRIZE::TIER1, UIRoulette::PRIZE::TIER2,
                                              UIRoulette::PRIZE::TIER3, UIRoulette::PRIZE::SKIN}));
}

TEST_F(OneSkinLeft, WinningTheLastSkinLetsTheRouletteGoOn) {
    // Awards the prize directly, without a spin, so only the skin count is checked here; the
    // buttons after such a win are covered by LastSkinRouletteTest.
    roulette->GetPrize(UIRoulette::PRIZE::SKIN, 0);
    EXPECT_EQ(SkinManager::getInstance()->UnlockedSkin(), SkinManager::kSkinCount);
    EXPECT_EQ(SkinManager::getInstance()->GetNextSkinIdx(), -1);
}

TEST_F(OfflineRoulette, NoCompletedVideoNoSpin) {
    roulette->RouletteGo();
    // A second is stepped in case the refusal comes on a later frame. The failed attempt must not
    // use up a try, and the spin button stays for another.
    Step(1.0f);
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(roulette->TryCount(), 0);
    EXPECT_TRUE(SpinShown());
    EXPECT_EQ(LitSlot(), -1);
}

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

// This base is a fixed type, so its members can be named without this->, unlike in RouletteTest.
template <int Stage, int Unlocked>
class RouletteSpinTest : public PanelsFixture<> {
  protected:
    void BeforeMasterLoads() override {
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
        const int tries = roulette->TryCount();
        roulette->RouletteGo();
        for (int frame = 0; roulette->TryCount() == tries && frame < 60 * 12; ++frame)
            engine.Tick(kFrame);
        EXPECT_EQ(roulette->TryCount(), tries + 1) << "the spin did not start";
        // Counting starts once the try has registered, so frames spent waiting for a video are
        // left out of the result.
        int frames = 0;
        for (; roulette->IsSpinning() && frames < 60 * 20; ++frames) engine.Tick(kFrame);
        return frames;
    }
    bool Active(Transform* t) { return t->GetGameObject().ActiveSelf(); }

    UIRoulette* roulette = nullptr;
};

using ScriptedRouletteTest = RouletteSpinTest<12, -1>;
using LastSkinRouletteTest = RouletteSpinTest<20, SkinManager::kSkinCount - 1>;

TEST_F(ScriptedRouletteTest, TheFreeFirstSpinLastsTheSameEveryTimeAndAsksForNoVideo) {
    const int first = SpinFrames();
    // Read right after the spin: no video may have been started for it.
    EXPECT_FALSE(Ostrel::ExternalFunctions::Instance()->IsStartAdvertise);
    EXPECT_EQ(roulette->SelectedIdx(), 2);
    PanelObject(MASTER_UI_PANEL::ROULETTE).SetActive(false);
    Show(MASTER_UI_PANEL::ROULETTE);
    const int second = SpinFrames();
    EXPECT_GT(first, 0);
    // Exact equality of frames is meant, since a scripted spin has no random part in its length.
    // The first win has unlocked a skin by now, and the script must still hold.
    EXPECT_EQ(second, first);
    EXPECT_EQ(roulette->SelectedIdx(), 2);
}

TEST_F(LastSkinRouletteTest, WinningTheLastLockedSkinLeavesTheNextSpinsOpen) {
    // Every slot holds the skin prize, so the first spin wins it wherever the light stops.
    roulette->m_prizeList.assign(UIRoulette::kSlotCount, UIRoulette::PRIZE::SKIN);
    const int coins = Game().CurrentCoin();
    SpinFrames();
    EXPECT_EQ(SkinManager::getInstance()->UnlockedSkin(), SkinManager::kSkinCount);
    EXPECT_EQ(SkinManager::getInstance()->GetNextSkinIdx(), -1);
    // A skin win normally ends the roulette, as in the scripted one, but not when it was the last
    // skin.
    EXPECT_TRUE(Active(roulette->m_transform_buttons)) << "spins are left";
    EXPECT_FALSE(Active(roulette->m_transform_nextButton));
    Step(3.0f);
    EXPECT_EQ(Game().CurrentCoin(), coins) << "the skin is paid instead of coins";
}

// Uses the fixture's defaults, because these tests need the loaded scene and its skin manager but
// no roulette panel.
class NextSkinRouletteTest : public PanelsFixture<> {};

TEST_F(NextSkinRouletteTest, TheNextItemIsNumberedFromOneUntilAllAreUnlocked) {
    SkinManager& skins = *SkinManager::getInstance();
    const struct {
        int unlocked;
        // The next number is the count plus one, so 0 gives 1 and 19 gives 20; at 20 there is
        // nothing left and the answer is -1.
        int next;
    } cases[] = {{0, 1}, {2, 3}, {19, 20}, {20, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // The count is changed in the store alone, so the checks hold only if the manager takes it
        // from there and keeps no older copy.
        Prefs::Secure().SetInt("UnlockedSkin", c.unlocked);
        EXPECT_EQ(skins.GetNextSkinIdx(), c.next);
        EXPECT_EQ(skins.UnlockedSkin(), c.unlocked);
    }
}

TEST_F(NextSkinRouletteTest, ASelectionMadeWhileTheKnightIsRebuiltWaitsForHim) {
    SkinManager& skins = *SkinManager::getInstance();
    // Index 1 is read from both lists below, so they need at least two entries.
    ASSERT_GE(skins.m_mesh_bodies.size(), 2u);
    ASSERT_GE(skins.m_mesh_heads.size(), 2u);
    // The parent is fetched before the knight is destroyed, as the new one must be built under the
    // same object.
    Transform* objects = Knight().GetTransform().Parent();
    Destroy(&Knight().GetGameObject());
    // The destruction takes effect in a frame, after which the master has no player; that gap is
    // the state under test.
    engine.Tick(kFrame);
    ASSERT_EQ(master->GetPlayer(), nullptr);

    skins.SaveSkin(1);
    skins.RefreshSkin();
    Step(0.2f);
    // After 0.2 s without a knight the routine must still be waiting, not have ended with the
    // choice lost.
    EXPECT_TRUE(skins.IsRoutineRunning("RefreshSkin_Routine")) << "it waits for a knight";

    GameObject* knight = nullptr;
    {
        // The inner block ends the build scope before the master is started; the pointer is
        // declared outside because the checks below need it.
        BuildScope scope;
        knight = BuildKnight(objects);
    }
    // Start is called by hand so that the master picks up the new knight, and the frame after it
    // gives the waiting routine a chance to dress him.
    master->Start();
    engine.Tick(kFrame);
    ASSERT_EQ(master->GetPlayer(), knight->GetComponent<Player>());
    Transform* model = knight->GetTransform().GetChild(KnightChildren::kModel);
    EXPECT_EQ(model->GetChild(KnightModelChildren::kBody)
                  ->GetGameObject()
                  .GetComponent<MeshRenderer>()
                  ->mesh,
              skins.m_mesh_bodies[1]);
    EXPECT_EQ(model->GetChild(KnightModelChildren::kHead)
                  ->GetGameObject()
                  .GetComponent<MeshRenderer>()
                  ->mesh,
              skins.m_mesh_heads[1]);
    // Once the meshes are on, the routine must end and not keep running.
    EXPECT_FALSE(skins.IsRoutineRunning("RefreshSkin_Routine"));
}

}  // namespace

}  // namespace sc::test
