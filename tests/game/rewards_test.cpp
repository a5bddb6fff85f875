#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "game_fixture.h"
#include "ui/ui_roulette.h"

namespace sc::test {
namespace {

int Count(const std::vector<std::string>& events, const std::string& name) {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
}

// A day stage: its clear panel offers the plain claim group.
class ClearRewardTest : public GameFixture {
  protected:
    void BeforeMasterLoads() override {
        stage = 4;
        GameFixture::BeforeMasterLoads();
    }
    std::vector<std::string> Events() { return ServicesKit::Get().analytics.RecordedEvents(); }
};

struct ClaimCase {
    const char* name;
    bool video;   // the x3 button first
    bool single;  // then the single claim (while the video plays)
    int factor;   // what is paid, in rewards
    int events;   // "WatchVideo_RewardX3" logged
};

class ClaimTest : public ClearRewardTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, TheClaimPaysOnceAndTheVideoEventCountsOnlyAPayingVideo) {
    const ClaimCase& c = GetParam();
    StartPlay();
    master->Clear();
    Step(kSettleSeconds);
    const int coins = Game().CurrentCoin();
    const int reward = ui->RewardShown();
    if (c.video) Press(MASTER_UI_PANEL::CLEAR, "ClaimX3Button");
    Step(0.2f);
    if (c.single) Press(MASTER_UI_PANEL::CLEAR, "ClaimButton");
    Step(8.0f);  // a video plays to its end meanwhile
    EXPECT_EQ(Game().CurrentCoin(), coins + c.factor * reward) << c.name;
    EXPECT_EQ(Count(Events(), "WatchVideo_RewardX3"), c.events) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimTest,
                         ::testing::Values(ClaimCase{"single", false, true, 1, 0},
                                           ClaimCase{"single during the video", true, true, 1, 0},
                                           ClaimCase{"video", true, false, 3, 1}),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalpha(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

class NightRouletteTest : public ClearRewardTest {
  protected:
    void BeforeMasterLoads() override {
        stage = UIRoulette::kScriptedStage;
        GameFixture::BeforeMasterLoads();
    }
    UIRoulette& Roulette() {
        return *PanelObject(MASTER_UI_PANEL::ROULETTE).GetComponent<UIRoulette>();
    }
};

// Stage 12's roulette lands on a skin: that ends it, and pressing spin again pays nothing.
TEST_F(NightRouletteTest, ASkinWinEndsTheRouletteAndFurtherSpinsAreRefused) {
    Press(MASTER_UI_PANEL::MAIN_LOBBY, "StartButton");
    Step(0.5f);
    master->Clear();
    Step(kSettleSeconds);
    ASSERT_EQ(ui->CurrentPanel(), MASTER_UI_PANEL::ROULETTE);
    const int skins = Prefs::Secure().GetInt("UnlockedSkin", 2);
    Roulette().RouletteGo();
    ASSERT_TRUE(StepUntil([&] { return !Roulette().IsSpinning(); }, 15.0f));
    EXPECT_GT(Prefs::Secure().GetInt("UnlockedSkin", 2), skins) << "the scripted spin wins a skin";
    EXPECT_TRUE(Roulette().IsOver());
    const int coins = Game().CurrentCoin();
    const int tries = Roulette().iTryCount;
    Roulette().RouletteGo();
    Step(8.0f);
    EXPECT_EQ(Roulette().iTryCount, tries);
    EXPECT_EQ(Game().CurrentCoin(), coins);
}

}  // namespace
}  // namespace sc::test
