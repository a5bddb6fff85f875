#include "engine/platform/drawing_scale_governor.h"

#include <functional>

#include <gtest/gtest.h>

namespace sc {
namespace {

// Plays `seconds` of display frames, each as long as `frameMs` says for the scale then in use
// and the frame's number; counts the changes and the time spent drawing slower than 40 a second.
struct Played {
    int changes = 0;
    double slowSeconds = 0.0;
};

Played Play(DrawingScaleGovernor& governor, double seconds,
            const std::function<double(float scale, int frame)>& frameMs) {
    Played played;
    double elapsed = 0.0;
    for (int frame = 0; elapsed < seconds * 1000.0; ++frame) {
        const double ms = frameMs(governor.Scale(), frame);
        elapsed += ms;
        if (ms > DrawingScaleGovernor::kSlowFrameMs && ms < DrawingScaleGovernor::kPauseMs)
            played.slowSeconds += ms / 1000.0;
        if (governor.OnFrame(ms)) ++played.changes;
    }
    return played;
}

constexpr double kDisplayFrame = 1000.0 / 60.0;
constexpr float kLowest = DrawingScaleGovernor::kScales.back();

TEST(DrawingScaleGovernorTest, QuickFramesKeepTheFullScaleAndSpikesOrPausesDoNotLowerIt) {
    DrawingScaleGovernor governor;
    // A hitch of 200 ms every second, and a 5 s pause (the page hidden) every ten.
    const Played played = Play(governor, 60.0, [](float, int frame) {
        if (frame % 600 == 599) return 5000.0;
        return frame % 60 == 30 ? 200.0 : kDisplayFrame;
    });
    EXPECT_EQ(played.changes, 0);
    EXPECT_EQ(governor.Scale(), 1.0f);
}

TEST(DrawingScaleGovernorTest, SlowDrawingStepsDownToTheLowestScaleAndStaysThere) {
    DrawingScaleGovernor governor;
    const Played played = Play(governor, 30.0, [](float, int) { return 100.0; });
    EXPECT_EQ(governor.Scale(), kLowest);
    EXPECT_EQ(played.changes, 1) << "100 ms a frame at any scale: straight to the lowest";
}

// Each change makes the host's buffer again: a step down goes at once to the scale whose pixels
// fit the frame (the cost of a frame taken as its pixels').
TEST(DrawingScaleGovernorTest, AStepDownGoesStraightToTheScaleThatFits) {
    DrawingScaleGovernor governor;
    const auto byPixels = [](float scale, int) { return 45.0 * scale * scale; };
    const Played played = Play(governor, 30.0, byPixels);
    EXPECT_EQ(played.changes, 1);
    EXPECT_FLOAT_EQ(governor.Scale(), 0.64f) << "45 ms at full is 18.4 ms at 0.64";
}

TEST(DrawingScaleGovernorTest, TheScaleRisesBackOnceTheLoadIsGone) {
    DrawingScaleGovernor governor;
    Play(governor, 20.0, [](float, int) { return 80.0; });
    ASSERT_EQ(governor.Scale(), kLowest);
    Play(governor, 60.0, [](float, int) { return kDisplayFrame; });
    EXPECT_EQ(governor.Scale(), 1.0f);
}

// Drawing that costs its pixels: too slow at the two upper scales, quick below them. The
// governor settles where frames are quick and tries the slow scale again ever more rarely.
TEST(DrawingScaleGovernorTest, ARiseThatIsTakenBackIsTriedAgainEverMoreRarely) {
    DrawingScaleGovernor governor;
    const auto byPixels = [](float scale, int) { return scale > 0.7f ? 40.0 : kDisplayFrame; };
    const Played first = Play(governor, 60.0, byPixels);
    const Played later = Play(governor, 120.0, byPixels);
    EXPECT_LT(governor.Scale(), 0.7f);
    EXPECT_LE(later.changes, 6);
    EXPECT_LT(later.slowSeconds, 120.0 * 0.1);
    EXPECT_LT(first.slowSeconds + later.slowSeconds, 180.0 * 0.1);
}

}  // namespace
}  // namespace sc
