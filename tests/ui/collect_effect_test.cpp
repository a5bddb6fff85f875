/*
 * Checks how an amount of coins turns into flying tokens, a new balance and a counter that runs up
 * to it. A stream is started through the game manager or on the effect itself, then frames are
 * stepped to chosen moments and the tokens in flight, the balance, the counter's text and the
 * recorded sounds are compared. The store takes the amount at once, while the balance shown
 * follows when the first token lands. The steps sit close around the stream, flight and count
 * times, so a change to those times moves the expectations too.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/silent_audio_backend.h"
#include "scenes/sound_bank.h"
#include "tests/support/case_names.h"
#include "tests/support/master_fixture.h"
#include "ui/ui_coin.h"
#include "ui/ui_collect_effect.h"

namespace sc::test {

namespace {

class CollectEffectTest : public MasterFixture {
  protected:
    Text& CoinText() { return *GameObject::Find("CoinText")->GetComponent<Text>(); }
};

struct TokenCase {
    int amount;
    int tokens;
};

class CollectTokenCountTest : public CollectEffectTest,
                              public ::testing::WithParamInterface<TokenCase> {};

TEST_P(CollectTokenCountTest, AStreamHasItsTokensAndCreditsOnTheFirstLanding) {
    const int coins = Game().CurrentCoin();
    Game().AddCoinEffect(GetParam().amount, {540.0f, 960.0f, 0.0f});
    // At 60 frames a second one token leaves per frame at most, so 50 take 0.83 s.
    Step(0.9f);
    // No token has landed at 0.9 s, so the number in flight is the size of the whole stream and
    // the balance is still the old one.
    EXPECT_EQ(FlyingTokens(), GetParam().tokens);
    EXPECT_EQ(Game().CurrentCoin(), coins);
    // The first landing falls between 0.9 s and 1.05 s and brings the whole amount, not its own
    // share.
    Step(0.15f);
    EXPECT_EQ(Game().CurrentCoin(), coins + GetParam().amount);
    Step(1.0f);
    EXPECT_EQ(FlyingTokens(), 0);
    EXPECT_EQ(Game().CurrentCoin(), coins + GetParam().amount) << "credited once";
}

// Small amounts fly coin by coin, 7 as 7. Larger ones fly as a tenth with the remainder dropped,
// 100 as 10 and 192 as 19, and 1000 stops at 50 where a tenth would be 100.
INSTANTIATE_TEST_SUITE_P(Amounts, CollectTokenCountTest,
                         ::testing::Values(TokenCase{7, 7}, TokenCase{192, 19}, TokenCase{1000, 50},
                                           TokenCase{100, 10}),
                         [](const ::testing::TestParamInfo<TokenCase>& info) {
                             const auto& p = info.param;
                             return std::string("Amount" + std::to_string(p.amount));
                         });

TEST_F(CollectEffectTest, TheCoinCounterCountsToTheNewBalance) {
    Game().SetCoin(500);
    Step(1.0f);
    EXPECT_EQ(CoinText().text, "500");
    Game().SetCoin(692);
    // The count takes 0.75 s, so 0.35 s is inside it and the further 0.45 s, 0.8 s in total, is
    // past its end. Midway only the bounds are checked, which leaves the curve of the count free.
    Step(0.35f);
    const int midway = std::stoi(CoinText().text);
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 692);
    Step(0.45f);
    EXPECT_EQ(CoinText().text, "692");
}

}  // namespace

}  // namespace sc::test

namespace sc::test {

namespace {

class CollectStreamTest : public CollectEffectTest {
  protected:
    UICollectEffect& Effect() {
        return *GameObject::Find("EffectPanel")->GetComponent<UICollectEffect>();
    }
    SilentAudioBackend& Audio() { return *AudioEngine::Current().Silent(); }
};

struct ReleaseCase {
    float after;  // seconds since the stream started
    int tokens;   // tokens out by then
};

class CollectStreamReleaseTest : public CollectStreamTest,
                                 public ::testing::WithParamInterface<ReleaseCase> {};

// One token leaves every 0.071 s and the first leaves with the start, so the case at 0 s already
// expects one. By 0.25 s those of 0, 0.071, 0.143 and 0.214 s are out, which makes 4; the seventh
// leaves at 0.43 s, and at 0.9 s none has landed yet.
TEST_P(CollectStreamReleaseTest, SevenCoinsLeaveOneEverySeventhOfHalfASecond) {
    Effect().CollectStart(7, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
    Step(GetParam().after);
    EXPECT_EQ(FlyingTokens(), GetParam().tokens) << "at " << GetParam().after << " s";
}

// 0.5 / 7 s is about 4.3 frames of 1/60 s.
INSTANTIATE_TEST_SUITE_P(Times, CollectStreamReleaseTest,
                         ::testing::Values(ReleaseCase{0.0f, 1}, ReleaseCase{0.05f, 1},
                                           ReleaseCase{0.10f, 2}, ReleaseCase{0.25f, 4},
                                           ReleaseCase{0.50f, 7}, ReleaseCase{0.9f, 7}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             const auto& p = info.param;
                             // gtest takes letters, digits and underscores in a test's name, so
                             // the seconds cannot be appended with their decimal point.
                             return std::string("After" + NumberName(p.after));
                         });

TEST_F(CollectStreamTest, EachLandingCoinPopsAtAThirdOfFullVolume) {
    // Drops what was played while the scene came up, so the count below holds this stream's
    // sounds.
    Audio().ClearRecords();
    Effect().CollectStart(7, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
    // The last token leaves at about 0.43 s and flies for about a second, so 1.7 s cover all seven
    // landings.
    Step(1.7f);
    int pops = 0;
    for (const auto& play : Audio().Played())
        if (play.clip == "CoinPop") {
            ++pops;
            EXPECT_FLOAT_EQ(play.volume, 0.3f * kEffectsVolume);
        }
    EXPECT_EQ(pops, 7);
}

TEST_F(CollectStreamTest, NothingOrLessMakesNoTokenAndCreditsNothing) {
    const int coins = Game().CurrentCoin();
    for (int amount : {0, -20}) {
        Effect().CollectStart(amount, COLLECT_CATEGORY::COIN, {540.0f, 960.0f, 0.0f});
        // Tokens of a real stream would be in the air at 0.2 s, and 1.4 s in total is past a first
        // landing, so both a stray token and a stray credit would be seen.
        Step(0.2f);
        EXPECT_EQ(FlyingTokens(), 0) << amount;
        Step(1.2f);
        EXPECT_EQ(Game().CurrentCoin(), coins) << amount;
    }
}

TEST_F(CollectStreamTest, ASecondChangeDuringTheCountRestartsFromTheValueShown) {
    Game().SetCoin(500);
    Step(1.0f);
    ASSERT_EQ(CoinText().text, "500");
    Game().SetCoin(692);
    Step(0.35f);
    const int shown = std::stoi(CoinText().text);
    ASSERT_GT(shown, 500);
    ASSERT_LT(shown, 692);
    Game().SetCoin(900);
    // Two frames into the new count the text must still be near `shown`: a restart from 500 would
    // fall below it, and a jump towards 900 would pass the 20 allowed.
    Step(2.0f / 60.0f);
    const int next = std::stoi(CoinText().text);
    EXPECT_GE(next, shown) << "no jump back";
    EXPECT_LT(next, shown + 20) << "the new count starts from the value shown";
    // This ends about 0.68 s after the second change, short of the 0.75 s; the 0.15 s that follow
    // pass it.
    Step(0.65f);
    EXPECT_LT(std::stoi(CoinText().text), 900) << "the count takes its whole 0.75 s again";
    Step(0.15f);
    EXPECT_EQ(CoinText().text, "900");
}

TEST_F(CollectStreamTest, AStreamCutShortByASceneChangeKeepsItsAmount) {
    const int coins = Game().CurrentCoin();
    Game().AddCoinEffect(120, {540.0f, 960.0f, 0.0f});
    EXPECT_EQ(Prefs::Secure().GetInt("Coin", 0), coins + 120) << "stored before it flies";
    EXPECT_EQ(Game().CurrentCoin(), coins) << "shown as the first token lands";
    // Tokens are flying but none has landed, so the scene goes before the balance is credited and
    // the new one can get the amount only from the store.
    Step(0.3f);
    ASSERT_GT(FlyingTokens(), 0);
    engine.Scenes().LoadScene("Master");
    Step(0.5f);
    EXPECT_EQ(Prefs::Secure().GetInt("Coin", 0), coins + 120);
    ASSERT_NE(GameMgr::getInstance(), nullptr);
    EXPECT_EQ(GameMgr::getInstance()->CurrentCoin(), coins + 120);
}

}  // namespace

}  // namespace sc::test
