#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/utilities.h"

namespace sc {
namespace {

using Ostrel::Utilities;

TEST(UtilitiesTest, RoundingHalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    for (const Case& c : {Case{2.5f, 0, 2.0f}, Case{3.5f, 0, 4.0f}, Case{-2.5f, 0, -2.0f},
                          Case{1.2345f, 2, 1.23f}, Case{0.5f, 0, 0.0f}})
        EXPECT_FLOAT_EQ(Utilities::RoundToFloat(c.value, c.digits), c.expected) << c.value;
    EXPECT_EQ(Utilities::RoundToInt(2.5f), 2);
    EXPECT_EQ(Utilities::RoundToInt(3.5f), 4);
    EXPECT_EQ(Utilities::PowToInt(2.0f, 3.0f), 8);
}

TEST(UtilitiesTest, SpecialTextAndArrays) {
    EXPECT_FALSE(Utilities::CheckingSpecialText("abc_def"));
    EXPECT_FALSE(Utilities::CheckingSpecialText("a-b.c, d"));
    EXPECT_TRUE(Utilities::CheckingSpecialText("a#b"));
    EXPECT_TRUE(Utilities::CheckingSpecialText("back\\slash"));
    EXPECT_FALSE(Utilities::IsExistInArray(3, nullptr));
    const std::vector<int> values{1, 3};
    EXPECT_TRUE(Utilities::IsExistInArray(3, &values));
}

TEST(UtilitiesTest, MoveIdxAndShuffle) {
    std::vector<std::string> list{"a", "b", "c"};
    Utilities::MoveIdx(list, 0, 2);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "c", "a"}));
    std::vector<int> first{1, 2, 3, 4, 5, 6}, second = first;
    Utilities::ShuffleList(first, 42);
    Utilities::ShuffleList(second, 42);
    EXPECT_EQ(first, second);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace sc
