/*
 * Checks the rules of the random source: integer ranges leave out their upper end, float ranges
 * may reach both ends, and equal seeds give equal sequences, also through the engine's shared
 * source. The seeds are fixed, so the statistical bounds see the same draws on every run.
 */
#include "engine/core/random.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace sc {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheirUpperEnd) {
    struct Case {
        int min, max;
    };
    // The range 7 to 8 holds a single value, so 7 sets both flags; -5 to 5 crosses zero.
    for (const Case c : {Case{0, 2}, Case{26, 34}, Case{-5, 5}, Case{7, 8}}) {
        Random random(11);
        bool sawMin = false, sawTop = false;
        // The widest case has 10 values, so 5000 draws would miss an end only with negligible
        // probability.
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            sawMin |= v == c.min;
            sawTop |= v == c.max - 1;
        }
        EXPECT_TRUE(sawMin && sawTop) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, AnEmptyIntegerRangeGivesItsMinimum) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    // Reversed bounds count as empty too, and the first argument comes back.
    EXPECT_EQ(random.Range(9, 2), 9);
}

TEST(RandomTest, TheWidestIntegerRangeStaysInsideIt) {
    Random random(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, which does not fit in an int, so computing max - min in int would
        // overflow.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, IntegerDrawsAreEvenlySpread) {
    Random random(2024);
    std::vector<int> counts(10, 0);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 10)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 95,
    // so an even source stays well inside.
    for (int n : counts) EXPECT_NEAR(n, draws / 10, draws / 100);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    Random random(8);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 2.0f, highest = -2.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, TheSameSeedReplaysTheSameSequence) {
    Random a(42), b(42), other(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
        differs |= x != other.Range(0, 1000);
        // The result is dropped; the call keeps this source in step with the other two, which also
        // draw a float per round.
        other.Range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // By now a has made 200 draws, and reseeding must discard that state.
    a.Seed(42);
    Random fresh(42);
    EXPECT_EQ(a.NextU64(), fresh.NextU64()) << "reseeding starts over";
}

TEST(RandomTest, TheEnginesSharedSourceFollowsItsSeed) {
    std::vector<int> first;
    {
        Engine engine(77);
        for (int i = 0; i < 20; ++i) first.push_back(Random::Shared().Range(0, 100));
    }
    Engine engine(77);
    // Matching a separate source shows that the engine draws nothing from the shared one before
    // the test does.
    Random reference(77);
    for (int i = 0; i < 20; ++i) {
        const int v = Random::Shared().Range(0, 100);
        EXPECT_EQ(v, first[static_cast<std::size_t>(i)]);
        EXPECT_EQ(v, reference.Range(0, 100));
    }
}

TEST(RandomTest, PointsInsideTheUnitSphere) {
    Random random(9);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p = random.InsideUnitSphere();
        ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
    }
}

}  // namespace
}  // namespace sc
