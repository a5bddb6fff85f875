/*
 * Plays particle systems and a trail in fixed 0.05 s frames and counts what is alive after each
 * stretch. The fixture sets up a stopped system with one burst of 12 and no steady rate, so the
 * particles in a count can be traced to a known source; tests change its public settings, call
 * Play and then tick the engine. The trail test stands apart, with its own engine and object.
 */
#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/anim/trail_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sc {
namespace {

class ParticleTest : public ::testing::Test {
  protected:
    ParticleTest() {
        object = GameObject::Create("BlockParticle");
        object->GetTransform().SetPosition({1.45f, 10.0f, -2.0f});
        ps = &object->AddComponent<ParticleSystem>();
        // The system must start only when a test calls Play, since the frame counts below are
        // measured from that call.
        ps->playOnAwake = false;
        ps->looping = false;
        ps->duration = 0.5f;
        ps->rateOverTime = 0.0f;
        ps->bursts = {{0.0f, 12, 1, 0.01f}};
        ps->startLifetime = 0.4f;
        ps->startSpeed = MinMaxFloat::Between(1.0f, 2.0f);
    }
    void Run(int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }
    Engine engine;
    GameObject* object = nullptr;
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleTest, BurstEmitsItsCountAndTheParticlesDieAfterTheirLifetime) {
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // The burst comes in this first frame and its particles end the frame with age 0. After eight
    // frames in all they are therefore 0.35 s old, and the ninth brings them to their 0.4 s
    // lifetime.
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 12);
    for (const Particle& p : ps->Particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 1.0f - 1e-4f);
        EXPECT_LE(speed, 2.0f + 1e-4f);
    }
    Run(7);  // 0.35 s old
    EXPECT_EQ(ps->ParticleCount(), 12);
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Twelve frames make 0.6 s, past the 0.5 s duration in which a burst could still come.
    Run(3);
    EXPECT_EQ(ps->ParticleCount(), 0) << "a finished burst does not repeat";
    EXPECT_FALSE(ps->IsPlaying()) << "past its duration with nothing alive";
}

TEST_F(ParticleTest, LoopingBurstRepeatsEachCycleAndRateEmitsOverTime) {
    ps->looping = true;
    // The lifetime outlasts the whole run, so no particle dies and the count equals the number
    // emitted: three cycles of 12 make 36.
    ps->startLifetime = 10.0f;
    ps->Play();
    Run(29);  // 1.45 s: cycles start at 0, 0.5, 1.0
    EXPECT_EQ(ps->ParticleCount(), 36);
    ps->Stop(true);
    ps->bursts.clear();
    ps->rateOverTime = 20.0f;
    ps->Play();
    Run(20);  // 1 s
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);
}

TEST_F(ParticleTest, StopEndsEmissionAndClearRemovesTheParticles) {
    ps->looping = true;
    ps->startLifetime = 10.0f;
    ps->Play();
    Run(1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // One second covers two further cycles, so a system that still emitted would show more than
    // 12.
    Run(20);
    EXPECT_EQ(ps->ParticleCount(), 12);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, PlayReachesChildSystemsAndMaxParticlesCaps) {
    GameObject* child = GameObject::Create("Sparks", &object->GetTransform());
    ParticleSystem& sparks = child->AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, 50, 1, 0.0f}};
    sparks.maxParticles = 20;
    ps->Play();
    Run(1);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_EQ(sparks.ParticleCount(), 20);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndGravityPulls) {
    ps->simulationSpace = ParticleSimulationSpace::World;
    // With no speed and a point shape, particles are born exactly at the object and only gravity
    // moves them. Their x must then stay at 1.45 after the object has gone elsewhere.
    ps->startSpeed = 0.0f;
    ps->shape.kind = ParticleShape::Kind::Point;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 5.0f;
    ps->Play();
    Run(1);
    object->GetTransform().SetPosition({-1.45f, 20.0f, -2.0f});
    Run(10);
    const Particle& p = ps->Particles().front();
    EXPECT_NEAR(p.position.x, 1.45f, 1e-4f);
    EXPECT_LT(p.position.y, 10.0f);
    EXPECT_LT(p.velocity.y, -4.0f) << "about 0.5 s of 9.81 units/s²";
}

TEST_F(ParticleTest, ResolutionScalingRebuildsPairsOfConstants) {
    ps->startSize3D = true;
    ps->startSizeX = MinMaxFloat::Between(0.5f, 1.0f);
    // Scale multiplies both ends of a range, so 0.5 to 1 becomes 1 to 2; a constant stays a
    // constant.
    ps->startSizeX.Scale(2.0f);
    ps->startSpeed.Scale(0.5f);
    EXPECT_FLOAT_EQ(ps->startSizeX.min, 1.0f);
    EXPECT_FLOAT_EQ(ps->startSizeX.max, 2.0f);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 1.0f);
    MinMaxFloat constant = 3.0f;
    constant.Scale(2.0f);
    EXPECT_EQ(constant.mode, MinMaxFloat::Mode::Constant);
    EXPECT_FLOAT_EQ(constant.Constant(), 6.0f);
}

TEST(TrailRendererTest, RecordsMovementForItsTimeAndClears) {
    Engine engine;
    GameObject* arrow = GameObject::Create("Arrow");
    TrailRenderer& trail = arrow->AddComponent<TrailRenderer>();
    trail.time = 0.3f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 4; ++i) {
        // Each move is 1 unit, well over the 0.1 minimum distance, so each of the four frames adds
        // a point.
        arrow->GetTransform().SetPosition({0.0f, static_cast<float>(i), 0.0f});
        engine.Tick(0.05f);
    }
    EXPECT_EQ(trail.PositionCount(), 4);
    engine.Tick(0.05f);
    EXPECT_EQ(trail.PositionCount(), 4) << "standing still adds nothing";
    EXPECT_GT(trail.WidthAt(trail.Points().back()), trail.WidthAt(trail.Points().front()));
    // The newest moving point dates from 0.2 s and the clock now reaches 0.5 s, so even that one
    // has used up its 0.3 s.
    for (int i = 0; i < 5; ++i) engine.Tick(0.05f);
    EXPECT_EQ(trail.PositionCount(), 1) << "older points expired; a fresh one marks the object";
    trail.Clear();
    trail.emitting = false;
    arrow->GetTransform().SetPosition({0.0f, 9.0f, 0.0f});
    engine.Tick(0.05f);
    EXPECT_EQ(trail.PositionCount(), 0);
}

}  // namespace
}  // namespace sc
