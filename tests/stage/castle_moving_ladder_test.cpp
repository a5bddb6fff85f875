#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "stage/castle_moving_ladder.h"

namespace sc::test {
namespace {

struct ScrollCase {
    float start;
    float distance;
};

// The height a rung reaches, as the library's fmod gives it.
float Reference(float y, float distance, float bottom, float top) {
    const float span = top - bottom;
    return bottom + std::fmod(std::fmod(y - distance - bottom, span) + span, span);
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Replays and saved runs rely on the rungs landing on the same bits as before, including the
// frames where a rung wraps from the bottom to the top and scrolls that go the other way.
TEST(CastleMovingLadderTest, RungsLandOnTheSameBitsAsTheLibraryWrap) {
    Engine engine;
    GameObject* ladder = GameObject::Create("Ladder");
    auto& mover = ladder->AddComponent<CastleMovingLadder>();
    GameObject* rung = GameObject::Create("Rung", &ladder->GetTransform());
    mover.m_rungs.emplace_back(rung);
    const ScrollCase cases[] = {
        {0.3f, 0.016f},   {-1.24f, 0.016f}, {-1.25f, 0.0f}, {-1.25f, 1e-9f},
        {1.249f, -0.01f}, {1.25f, 0.0f},    {0.0f, 2.5f},   {0.0f, -2.5f},
        {0.7f, 9.3f},     {-0.4f, -7.77f},  {1e-7f, 1.25f}, {-1.0f, 0.25f},
        {2.0f, 0.1f},     {-3.0f, 0.1f},    {0.0f, 1e6f},   {0.1f, 1.2500001f}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.distance);
        rung->GetTransform().SetLocalPosition({0.0f, c.start, 0.0f});
        mover.Scroll(c.distance);
        const float expected = Reference(c.start, c.distance, mover.m_fBottom, mover.m_fTop);
        const float got = rung->GetTransform().LocalPosition().y;
        EXPECT_TRUE(SameBits(got, expected)) << got << " vs " << expected;
    }
}

}  // namespace
}  // namespace sc::test
