#include <string>

#include <gtest/gtest.h>

#include "../flow/master_fixture.h"
#include "occupy/ui_coin.h"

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
    EXPECT_EQ(FlyingTokens(), GetParam().tokens);
    EXPECT_EQ(Game().CurrentCoin(), coins);
    Step(0.15f);
    EXPECT_EQ(Game().CurrentCoin(), coins + GetParam().amount);
    Step(1.0f);
    EXPECT_EQ(FlyingTokens(), 0);
    EXPECT_EQ(Game().CurrentCoin(), coins + GetParam().amount) << "credited once";
}

INSTANTIATE_TEST_SUITE_P(Amounts, CollectTokenCountTest,
                         ::testing::Values(TokenCase{7, 7}, TokenCase{192, 19}, TokenCase{1000, 50},
                                           TokenCase{100, 10}));

TEST_F(CollectEffectTest, TheCoinCounterCountsToTheNewBalance) {
    Game().SetCoin(500);
    Step(1.0f);
    EXPECT_EQ(CoinText().text, "500");
    Game().SetCoin(692);
    Step(0.35f);
    const int midway = std::stoi(CoinText().text);
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 692);
    Step(0.45f);
    EXPECT_EQ(CoinText().text, "692");
}

}  // namespace

}  // namespace sc::test
