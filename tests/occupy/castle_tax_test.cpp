/*
 * Checks how castle tax grows out of stored start times. ElapseTimer keeps a UTC start per key in
 * the secure store and turns it into passed seconds; CastleTax turns those seconds and an hourly
 * rate into whole coins, capped at one hour, and collecting moves the start to now. The fixture's
 * fixed clock makes the sums exact, and tests move it forwards and back to show that clock
 * changes, restarts and damaged values do not create extra coins. A missing timer is started by
 * reading it, so the order of reads matters.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/collect_request.h"

#include "common/game_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log_capture.h"
#include "occupy/castle_tax.h"
#include "occupy/elapse_timer.h"
#include "occupy_fixture.h"

namespace sc {

namespace {

using std::chrono::seconds;
using ElapseTimerTest = OccupyFixture;

TEST_F(ElapseTimerTest, StoresTheUtcStartUnderTheTimerKey) {
    EXPECT_EQ(ElapseTimer::GetTimerKeyString("TAX_3"), "TIMER_TAX_3");
    EXPECT_FALSE(ElapseTimer::HasKey("TAX_0"));
    ElapseTimer::Add("TAX_0");
    EXPECT_TRUE(ElapseTimer::HasKey("TAX_0"));
    // The fixture fixes the clock at this time, so the stored text is exactly the moment of the
    // Add.
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_0"), "2024/03/01 10:00:00");
    ElapseTimer::Remove("TAX_0");
    EXPECT_FALSE(ElapseTimer::HasKey("TAX_0"));
    Prefs::Secure().SetString("TIMER_TAX_0", "");
    EXPECT_FALSE(ElapseTimer::HasKey("TAX_0")) << "an empty value is no timer";
}

TEST_F(ElapseTimerTest, ReadsWholeSecondsSinceTheStart) {
    Prefs::Secure().SetString("TIMER_T", "2024/03/01 10:00:00");
    // The 900 ms are dropped, giving 3599 and not 3600. A clock ten seconds before the start gives
    // -10, not 0. The last case is about 2.39 billion seconds, more than an int holds, so the
    // result stops at the int maximum instead of wrapping to a negative number.
    const struct {
        Clock::TimePoint now;
        int passed;
    } cases[] = {
        {*Clock::Parse("2024/03/01 10:00:00"), 0},
        {*Clock::Parse("2024/03/01 10:59:59") + std::chrono::milliseconds(900), 3599},
        {*Clock::Parse("2024/03/01 12:00:00"), 7200},
        {*Clock::Parse("2024/03/02 10:00:00"), 86400},
        {*Clock::Parse("2024/03/01 09:59:50"), -10},
        {*Clock::Parse("2100/01/01 00:00:00"), std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        // SetFixed keeps whole seconds; the fraction is what the system clock would give.
        Clock::UseSystem();
        Clock::SetFixed(c.now);
        EXPECT_EQ(ElapseTimer::GetPassedSeconds("T"), c.passed) << Clock::Format(c.now);
    }
}

TEST_F(ElapseTimerTest, ReadingAMissingTimerStartsIt) {
    // The read has a side effect: it stores now as the start and reports 0. The 42 seconds below
    // are counted from this call.
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_1"), 0);
    EXPECT_TRUE(ElapseTimer::HasKey("TAX_1"));
    Clock::Advance(seconds(42));
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_1"), 42);
}

TEST_F(ElapseTimerTest, AddSecondsMovesTheStart) {
    ElapseTimer::Add("T");
    // Moving the start back 90 seconds, to 09:58:30, makes 90 seconds pass at once. The later +30
    // moves it forward to 09:59:00.
    ElapseTimer::AddSeconds("T", -90);
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("T"), 90);
    ElapseTimer::AddSeconds("T", 30);
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_T"), "2024/03/01 09:59:00");
    // No timer exists under this key, so it is started at now and then moved 10 seconds ahead,
    // which reads as -10.
    ElapseTimer::AddSeconds("Fresh", 10);
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("Fresh"), -10);
}

TEST_F(ElapseTimerTest, AStartThatDoesNotParseRestartsNowAndIsLogged) {
    // The values cover plain text, the wrong separator, a day and an hour that do not exist,
    // trailing text after a valid date, and a bare number. A parser that stopped early or rolled
    // 30 February over into March would accept some of them.
    for (const char* stored : {"yesterday", "2024-03-01 10:00:00", "2024/02/30 10:00:00",
                               "2024/03/01 25:00:00", "2024/03/01 10:00:00 extra", "1700000000"}) {
        Prefs::Secure().SetString("TIMER_TAX_2", stored);
        // A new capture for each value, so that a message from an earlier round cannot satisfy
        // this one.
        LogCapture log;
        EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_2"), 0) << stored;
        EXPECT_TRUE(log.Contains("Timer \"TIMER_TAX_2\"")) << stored;
        EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_2"), "2024/03/01 10:00:00") << stored;
    }
}

// A start dated 2200/12/31 once stopped that castle's tax for 174 years; it now waits no
// longer than a clock set a day ahead would make it wait.
TEST_F(ElapseTimerTest, AStartFarInTheFutureIsBroughtBackToADayAhead) {
    Prefs::Secure().SetString("TIMER_TAX_1", "2200/12/31 23:59:59");
    LogCapture log;
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_1"), -24 * 3600);
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_1"), "2024/03/02 10:00:00");
    EXPECT_TRUE(log.Contains("Timer \"TIMER_TAX_1\": the stored start 2200/12/31 23:59:59"));
    // Twenty-five hours on, the clock reads 2024/03/02 11:00:00, one hour past the corrected
    // start. This shows that the timer runs again after the wait.
    Clock::Advance(seconds(25 * 3600));
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_1"), 3600);
    // Within a day ahead the start is kept: a clock set ahead and back pays nothing twice.
    Prefs::Secure().SetString("TIMER_TAX_1", "2024/03/02 12:00:00");
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_1"), -3600);
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_1"), "2024/03/02 12:00:00");
}

// Closing the stores and opening them on the same folder stands in for a restart. The clock moves
// while they are closed, so the 1234 seconds can come only from the saved start.
TEST_F(ElapseTimerTest, TheTimerSurvivesARestart) {
    ElapseTimer::Add("TAX_0");
    Prefs::Close();
    Clock::Advance(seconds(1234));
    Prefs::Open(dataDir);
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_0"), 1234);
}

TEST(CastleTaxRate, FollowsTheFloatFormula) {
    const OccupyDOB row{1, 100, 5, 120, 30, 12};
    // Level 3 adds two steps of 30 to the base of 120, giving 180; land level 2 adds one step of
    // 12. Together that is 192 an hour.
    const CastleTaxRate rate = CastleTax::Rate(row, 3, 2);
    EXPECT_EQ(rate.CastleIncomePerHour(), 180);
    EXPECT_EQ(rate.LandIncomePerHour(), 12);
    // Amounts are cut to whole coins: 192 * 59 / 3600 is 3.15 and pays 3, and 3599 seconds still
    // pay 191. From 3600 on the hour's cap holds, and negative time pays 0.
    const struct {
        int passed;
        int amount;
    } cases[] = {{0, 0},      {59, 3},      {1800, 96},
                 {3599, 191}, {3600, 192},  {7200, 192},
                 {-10, 0},    {-100000, 0}, {std::numeric_limits<int>::max(), 192}};
    for (const auto& c : cases) EXPECT_EQ(CastleTax::Amount(rate, c.passed), c.amount) << c.passed;

    // Built just now: the first whole coin after 30 s.
    const CastleTaxRate fresh = CastleTax::Rate(row, 1, 1);
    // At 120 an hour, 29 seconds are worth 0.97 of a coin and 30 seconds exactly one.
    EXPECT_EQ(CastleTax::Amount(fresh, 29), 0);
    EXPECT_EQ(CastleTax::Amount(fresh, 30), 1);

    // 32-bit floating point can land one coin below the integer sum.
    const CastleTaxRate top = CastleTax::Rate(OccupyDOB{1, 1, 1, 7, 50, 0}, 10, 1);
    // The integer sum is 7 + 9 * 50 = 457. The expected 456 pins the float result, so rewriting
    // the formula in integers would fail here.
    EXPECT_EQ(top.CastleIncomePerHour(), 456);
    EXPECT_EQ(CastleTax::Amount(top, 3600), 456);
}

TEST(CastleTaxRate, RisesWithCastleAndLandLevel) {
    const OccupyDOB row{1, 100, 5, 120, 30, 12};
    // Starting from 0 also requires level 1 to pay something. A full hour is used so that the cap,
    // not the elapsed time, sets the amount.
    int last = 0;
    for (int level = 1; level <= 10; ++level) {
        const int hourly = CastleTax::Amount(CastleTax::Rate(row, level, 1), 3600);
        EXPECT_GT(hourly, last);
        last = hourly;
    }
    // With this row, land 5 gives 120 + 48 = 168 and land 4 gives 120 + 36 = 156.
    EXPECT_GT(CastleTax::Amount(CastleTax::Rate(row, 1, 5), 3600),
              CastleTax::Amount(CastleTax::Rate(row, 1, 4), 3600));
}

class CastleTaxTest : public OccupyFixture {
  protected:
    // Castle 0 built to level 3 with land 2 (shipped row 0: 120 + 30/level + 12/land).
    OccupyManager& Built() {
        OccupyManager& occupy = ReadyOccupy();
        // EXPECT is used because ASSERT works only in functions that return void. A failed raise
        // is reported, but the caller still goes on with the castle.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(occupy.RaiseCastleLevel(0));
        EXPECT_TRUE(occupy.RaiseCastleLandLevel(0));
        return occupy;
    }
};

TEST_F(CastleTaxTest, AccruesUpToOneHour) {
    OccupyManager& occupy = Built();
    EXPECT_EQ(CastleTax::RateOf(occupy, 0).CastleIncomePerHour(), 180);
    EXPECT_EQ(CastleTax::RateOf(occupy, 0).LandIncomePerHour(), 12);
    const struct {
        int at;
        int amount;
    } cases[] = {{0, 0}, {59, 3}, {1800, 96}, {3599, 191}, {3600, 192}, {7200, 192}, {90000, 192}};
    // The fixed clock has not moved since the castle was built, so this is also the timer's start.
    // Each case is set from it, so the offsets do not add up.
    const Clock::TimePoint built = Clock::UtcNow();
    for (const auto& c : cases) {
        Clock::SetFixed(built + seconds(c.at));
        EXPECT_EQ(CastleTax::Accrued(occupy, 0), c.amount) << c.at;
    }
}

TEST_F(CastleTaxTest, AnUnbuiltCastleHasNoTimerAndNoTax) {
    OccupyManager& occupy = ReadyOccupy();
    // The level has to be checked before the timer is read, as reading a missing timer would start
    // it and a castle built later would find tax waiting. Index 4 lies past the four castle tables
    // and must behave the same.
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 0);
    EXPECT_FALSE(ElapseTimer::HasKey("TAX_0"));
    EXPECT_EQ(CastleTax::Collect(occupy, 0), 0);
    EXPECT_EQ(CastleTax::Accrued(occupy, 4), 0);
    EXPECT_FALSE(ElapseTimer::HasKey("TAX_4"));
}

TEST_F(CastleTaxTest, AccruesWhileTheGameIsClosed) {
    Built();
    Prefs::Close();
    Clock::Advance(seconds(1800));
    Prefs::Open(dataDir);
    // A second manager reads the saved levels afresh, which proves that level 3 was stored and not
    // just held in memory.
    OccupyManager restarted;
    restarted.GetSavedValues();
    // The tables of this run come from the data manager that is still alive.
    OccupyManager* live = OccupyManager::getInstance();
    EXPECT_EQ(CastleTax::Accrued(*live, 0), 96);
    EXPECT_EQ(restarted.CastleLevel(0), 3);
}

TEST_F(CastleTaxTest, CollectingPaysAndRestartsTheTimer) {
    OccupyManager& occupy = Built();
    // 4000 seconds pay the capped 192. The 400 seconds above the hour are not carried over, as the
    // zero right after shows.
    Clock::Advance(seconds(4000));
    EXPECT_EQ(CastleTax::Collect(occupy, 0), 192);
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 0);
    Clock::Advance(seconds(59));
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 3);
}

TEST_F(CastleTaxTest, EarnWithoutAnEffectPanelCreditsTheCoinsAtOnce) {
    OccupyManager& occupy = Built();
    GameMgr* game = GameMgr::getInstance();
    const int before = game->CurrentCoin();
    Clock::Advance(seconds(3600));
    EXPECT_EQ(CastleTax::Earn(occupy, 0, {}), 192);
    EXPECT_EQ(game->CurrentCoin(), before + 192);
    // The balance is checked in the store as well as in memory, so the coins are already saved
    // when Earn returns.
    EXPECT_EQ(Prefs::Secure().GetInt("Coin"), before + 192);
    EXPECT_EQ(CastleTax::Earn(occupy, 0, {}), 0) << "nothing accrued right after";
}

TEST_F(CastleTaxTest, EarnSendsTheCoinsThroughTheCollectEffect) {
    OccupyManager& occupy = Built();
    // Stands in for the effect panel and keeps the request it receives, so its fields can be
    // checked after Earn returns. No frame is stepped before Earn, so the handler must be
    // registered by the time AddComponent returns.
    struct Panel : Component {
        void Awake() override {
            RegisterMessage("CollectStart",
                            [this](const MessageArg& arg) { request = arg.Get<CollectRequest>(); });
        }
        CollectRequest request;
    };
    auto& panel = GameObject::Create("EffectPanel")->AddComponent<Panel>();
    Clock::Advance(seconds(1800));
    EXPECT_EQ(CastleTax::Earn(occupy, 0, {5.0f, 6.0f, 0.0f}), 96);
    EXPECT_EQ(panel.request.iAmount, 96);
    EXPECT_EQ(panel.request.collectCategory, COLLECT_CATEGORY::COIN);
    EXPECT_EQ(panel.request.startPos.x, 5.0f);
}

TEST_F(CastleTaxTest, AClockSetBackAfterACollectionPaysNothingAndKeepsTheTimer) {
    OccupyManager& occupy = Built();
    Clock::Advance(seconds(3600));
    ASSERT_EQ(CastleTax::Collect(occupy, 0), 192);
    // The start to be kept is the moment of the collection. If the tap ten seconds earlier
    // restarted the timer, those ten seconds would count towards tax a second time.
    const std::string start = Prefs::Secure().GetString("TIMER_TAX_0");
    LogCapture log;
    Clock::Advance(seconds(-10));
    EXPECT_EQ(ElapseTimer::GetPassedSeconds("TAX_0"), -10);
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 0);
    EXPECT_EQ(CastleTax::Collect(occupy, 0), 0);
    EXPECT_EQ(Prefs::Secure().GetString("TIMER_TAX_0"), start) << "a tap must not restart it";
    EXPECT_TRUE(log.Contains("before the timer's start"));
    // The passed seconds, the accrued tax and the collection have each read the timer by now, yet
    // one line is logged. A further read below adds none.
    EXPECT_EQ(log.Count("before the timer's start"), 1) << "once, not every frame";
    CastleTax::Accrued(occupy, 0);
    EXPECT_EQ(log.Count("before the timer's start"), 1);
}

TEST_F(CastleTaxTest, ForwardCollectBackForwardYieldsNoSecondHour) {
    OccupyManager& occupy = Built();
    const Clock::TimePoint real = Clock::UtcNow();
    // Forward two hours, collect, back to the real time, forward again: one hour paid only.
    int paid = 0;
    // Round one collects 192 two hours ahead and leaves the start there. Back at the real time the
    // timer reads -7200 and pays 0 without moving, so the next jump ahead finds 0 seconds passed.
    for (int round = 0; round < 3; ++round) {
        Clock::SetFixed(real + seconds(7200));
        paid += CastleTax::Collect(occupy, 0);
        Clock::SetFixed(real);
        paid += CastleTax::Collect(occupy, 0);
    }
    EXPECT_EQ(paid, 192);
    // Once the real time passes the collection, tax accrues again.
    Clock::SetFixed(real + seconds(7200 + 1800));
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 96);
}

TEST_F(CastleTaxTest, AccruedTaxIsNotLostWhenTheClockComesBack) {
    OccupyManager& occupy = Built();
    const Clock::TimePoint built = Clock::UtcNow();
    Clock::SetFixed(built + seconds(1800));
    ASSERT_EQ(CastleTax::Accrued(occupy, 0), 96);
    // Ten minutes before the start the tax reads 0, but that read must leave the stored start
    // alone, or the 96 coins would not come back.
    Clock::SetFixed(built - seconds(600));
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 0);
    Clock::SetFixed(built + seconds(1800));
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 96) << "the start was kept";
}

TEST_F(CastleTaxTest, ADamagedTimerRestartsWithoutFreeCoins) {
    OccupyManager& occupy = Built();
    // The text has the right shape but no valid date. The timer restarts at now, so the damage
    // costs the accrued time and does not pay a full hour.
    Prefs::Secure().SetString("TIMER_TAX_0", "1999/99/99 99:99:99");
    LogCapture log;
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 0);
    EXPECT_TRUE(log.Contains("TIMER_TAX_0"));
    Clock::Advance(seconds(59));
    EXPECT_EQ(CastleTax::Accrued(occupy, 0), 3);
}

TEST_F(CastleTaxTest, LandAboveTheTablesMaximumPaysAsTheMaximum) {
    // Both levels are stored before the manager is created, since it reads them as it comes up.
    // The log capture has to be in place by then too.
    Prefs::Secure().SetInt("iCastleLevel_00", 1);
    Prefs::Secure().SetInt("iCastleLandLevel_00", 40);
    LogCapture log;
    OccupyManager& occupy = ReadyOccupy();
    EXPECT_TRUE(log.Contains("above the table's 5"));
    // Land counts as level 5, so four steps of 12 make 48; level 40 taken as it stands would give
    // 468.
    EXPECT_EQ(CastleTax::RateOf(occupy, 0).LandIncomePerHour(), 48);
    EXPECT_FALSE(occupy.CanUpgradeCastleLand(0));
}

}  // namespace

}  // namespace sc
