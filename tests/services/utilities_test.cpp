/*
 * Checks the helpers in Utilities: rounding, text and list functions by plain calls, and particle
 * scaling on a ParticleSystem inside an engine. The scaling test runs once per ParticleScaleCase,
 * so the same starting values are held against the results for one size, a size per axis and a
 * kept object scale.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "services/utilities.h"

namespace sc {
namespace {

using Ostrel::Utilities;

// Ties go to the even side: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 1.2345 with 2 digits is no
// tie and gives 1.23.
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

// Underscore, hyphen, dot, comma and space pass as ordinary text, while # and the backslash count
// as special. A null array is treated as holding nothing.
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
    // Equal seeds must give equal orders. Sorting afterwards shows that the shuffle neither lost
    // nor doubled a value.
    Utilities::ShuffleList(first, 42);
    Utilities::ShuffleList(second, 42);
    EXPECT_EQ(first, second);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace sc

namespace sc {
namespace {

using Ostrel::Utilities;

struct ParticleScaleCase {
    const char* name;
    bool startSize3D;
    bool useDefaultScale;
};

class ResolutionParticleTest : public ::testing::TestWithParam<ParticleScaleCase> {
  protected:
    Engine engine;
};

// Scales by 0.5. With a size per axis, X from 1 to 2 becomes 0.5 to 1 and startSize stays 3; with
// one size, startSize goes from 3 to 1.5 and X stays as set. The speed and the x and y velocities
// are halved either way, so velocityY goes from 10 to 5.
TEST_P(ResolutionParticleTest, SizesAndSpeedsScaleAndTheObjectScaleResetsUnlessAsked) {
    const ParticleScaleCase& c = GetParam();
    GameObject* object = GameObject::Create("Effect");
    // Starting at 2 tells the outcomes apart: a reset gives 1, a kept scale gives 2.
    object->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto& particle = object->AddComponent<ParticleSystem>();
    particle.startSize3D = c.startSize3D;
    particle.startSize = 3.0f;
    particle.startSizeX = MinMaxFloat::Between(1.0f, 2.0f);
    // A single number for the whole range; its scaled value, 2, is read below through max.
    particle.startSizeY = 4.0f;
    particle.startSizeZ = MinMaxFloat::Between(6.0f, 8.0f);
    particle.startSpeed = MinMaxFloat::Between(2.0f, 4.0f);
    particle.velocityX = MinMaxFloat::Between(-1.0f, 1.0f);
    particle.velocityY = 10.0f;
    // Halving this would give 2.5, so the 5 expected below shows that z was not scaled.
    particle.velocityZ = 5.0f;

    Utilities::SetResolutionParticle(particle, 0.5f, c.useDefaultScale);

    if (c.startSize3D) {
        EXPECT_FLOAT_EQ(particle.startSize.min, 3.0f);
        EXPECT_FLOAT_EQ(particle.startSizeX.min, 0.5f);
        EXPECT_FLOAT_EQ(particle.startSizeX.max, 1.0f);
        EXPECT_FLOAT_EQ(particle.startSizeY.max, 2.0f);
        EXPECT_FLOAT_EQ(particle.startSizeZ.min, 3.0f);
        EXPECT_FLOAT_EQ(particle.startSizeZ.max, 4.0f);
    } else {
        EXPECT_EQ(particle.startSize.mode, MinMaxFloat::Mode::Constant);
        EXPECT_FLOAT_EQ(particle.startSize.Constant(), 1.5f);
        EXPECT_FLOAT_EQ(particle.startSizeX.max, 2.0f);
    }
    EXPECT_FLOAT_EQ(particle.startSpeed.min, 1.0f);
    EXPECT_FLOAT_EQ(particle.startSpeed.max, 2.0f);
    EXPECT_FLOAT_EQ(particle.velocityX.min, -0.5f);
    EXPECT_FLOAT_EQ(particle.velocityX.max, 0.5f);
    EXPECT_FLOAT_EQ(particle.velocityY.max, 5.0f);
    EXPECT_FLOAT_EQ(particle.velocityZ.max, 5.0f) << "z is left as it was";
    EXPECT_EQ(object->GetTransform().LocalScale(), glm::vec3(c.useDefaultScale ? 2.0f : 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResolutionParticleTest,
                         ::testing::Values(ParticleScaleCase{"OneSize", false, false},
                                           ParticleScaleCase{"SizePerAxis", true, false},
                                           ParticleScaleCase{"KeepsTheObjectScale", false, true}),
                         [](const ::testing::TestParamInfo<ParticleScaleCase>& info) {
                             // GoogleTest makes this part of the test's name, so the names must be
                             // unique and hold just letters, digits and underscores.
                             return info.param.name;
                         });

}  // namespace
}  // namespace sc
