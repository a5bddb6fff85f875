/*
 * Checks ApplyEase from two sides. A parameterised test holds every curve listed in kAllEases to
 * the same rules at and beyond the ends, while a table-driven test pins chosen curves to known
 * values inside the range. An enumerator left out of kAllEases gets no end checks, so the array
 * has to grow with the enum.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace sc {
namespace {

constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce};

class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, MapsZeroToZeroAndOneToOneWithoutAJumpAtEitherEnd) {
    const Ease e = GetParam();
    // Equality without a tolerance: even one rounding step of remainder at either end fails.
    EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f);
    // The exact ends must not hide a formula that misses them: just inside stays close.
    EXPECT_NEAR(ApplyEase(e, 1e-4f), 0.0f, 0.02f);  // circ is steep at its ends
    // InCirc is the tight case here: 1e-4 before its end it still misses 1 by about sqrt(2e-4) =
    // 0.0141, so a tolerance of 0.01 would fail.
    EXPECT_NEAR(ApplyEase(e, 1.0f - 1e-4f), 1.0f, 0.02f);
    // Out of range progress is held at the ends.
    EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(e, 1.5f), 1.0f);
}

// GoogleTest needs these suffixes to be unique and made of letters, digits or underscores, so
// EaseName has to keep to that for each listed ease.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(EaseName(info.param)); });

struct Midpoint {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseShape, KnownValuesInside) {
    // The rows follow from the formulas. InOutCubic at 0.75 is 1 - (2 * 0.25)^3 / 2 = 0.9375, and
    // InBack at 0.5 mirrors OutBack: 1 - 1.0876975 = -0.0876975.
    const std::vector<Midpoint> table = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},
    };
    for (const auto& row : table)
        EXPECT_NEAR(ApplyEase(row.ease, row.t), row.expected, 1e-4f)
            << EaseName(row.ease) << " at " << row.t;
}

TEST(EaseShape, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace sc
