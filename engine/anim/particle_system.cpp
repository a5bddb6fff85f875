/*
 * Emits, moves and retires the particles of an effect on the CPU. Each frame Update hands the
 * elapsed time to Simulate, which first ages the particles already alive and then, while playing,
 * walks the playback clock forward, emitting what the bursts and the rate owe for each stretch.
 * Every new particle goes through EmitOne, which holds the maxParticles limit and puts it into the
 * simulation space. Play, Stop and Clear only change the state that the next Simulate works from.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace sc {

namespace {

constexpr float kGravity = 9.81f;

// Position and direction of a new particle in the object's local space.
std::pair<glm::vec3, glm::vec3> ShapePoint(const ParticleShape& shape, Random& random) {
    switch (shape.kind) {
        case ParticleShape::Kind::Point: {
            glm::vec3 d = random.InsideUnitSphere();
            // A point this close to the centre gives no usable direction, and normalizing a zero
            // vector divides by zero, so +z stands in.
            if (glm::length(d) < 1e-4f) d = {0.0f, 0.0f, 1.0f};
            return {glm::vec3(0.0f), glm::normalize(d)};
        }
        case ParticleShape::Kind::Sphere: {
            glm::vec3 p = random.InsideUnitSphere();
            const glm::vec3 d = glm::length(p) < 1e-4f ? glm::vec3(0, 0, 1) : glm::normalize(p);
            return {p * shape.radius, d};
        }
        case ParticleShape::Kind::Cone:
            break;
    }
    const float phi = glm::radians(random.Range(0.0f, 360.0f));
    // The square root spreads points evenly over the disc: a draw of 0.25 gives r = 0.5, so a
    // quarter of them fall in the inner half radius, which holds a quarter of the area.
    const float r = std::sqrt(random.Value());
    // The tilt grows with the distance from the axis, so the particles fan out: at 25 degrees, r =
    // 0.5 leans 12.5 and the rim the full 25.
    const float tilt = glm::radians(shape.angle) * r;
    const glm::vec3 p(std::cos(phi) * r * shape.radius, std::sin(phi) * r * shape.radius, 0.0f);
    const glm::vec3 d(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi),
                      std::cos(tilt));
    return {p, d};
}

}  // namespace

// The result is the member list itself, refilled by the next call on this system, so use it at
// once and don't keep it.
const std::vector<ParticleSystem*>& ParticleSystem::Systems(bool withChildren) {
    systems_.clear();
    if (withChildren)
        GetGameObject().AppendComponentsInChildren(systems_, true);
    else
        systems_.push_back(this);
    return systems_;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) {
        if (s->playing_) continue;
        s->playing_ = true;
        s->time_ = 0.0f;
        s->rateDebt_ = 0.0f;
    }
}

void ParticleSystem::Stop(bool clear, bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) {
        s->playing_ = false;
        if (clear) s->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) s->particles_.clear();
}

bool ParticleSystem::IsEmitting() const {
    return playing_ && emissionEnabled && (looping || time_ < duration);
}

void ParticleSystem::Awake() {
    // Room for the bursts made with the system, so that playing them allocates nothing.
    int burstParticles = 0;
    // Counts cycles below 1 as one, as EmitBursts does: count 10 with 3 cycles asks for room for
    // 30.
    for (const auto& burst : bursts) burstParticles += burst.count * std::max(burst.cycles, 1);
    particles_.reserve(static_cast<std::size_t>(std::clamp(burstParticles, 0, maxParticles)));
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, so that each one below it follows its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == ParticleSimulationSpace::World) return glm::mat4(1.0f);
    return GetTransform().LocalToWorld();
}

void ParticleSystem::Emit(int count) {
    Random& random = Random::Shared();
    for (int i = 0; i < count; ++i) EmitOne(random);
}

void ParticleSystem::EmitOne(Random& random) {
    // When full, the new particle is dropped and the old ones stay.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    auto [position, direction] = ShapePoint(shape, random);
    Particle p;
    p.lifetime = std::max(startLifetime.Evaluate(random), 0.0f);
    const float speedValue = startSpeed.Evaluate(random);
    p.velocity = direction * speedValue;
    if (startSize3D) {
        p.size = {startSizeX.Evaluate(random), startSizeY.Evaluate(random),
                  startSizeZ.Evaluate(random)};
    } else {
        p.size = glm::vec3(startSize.Evaluate(random));
    }
    p.rotation = startRotation.Evaluate(random);
    p.color = startColor;
    if (velocityOverLifetimeEnabled)
        p.lifetimeVelocity = {velocityX.Evaluate(random), velocityY.Evaluate(random),
                              velocityZ.Evaluate(random)};
    // The object's pose is applied once, at birth, so later movement leaves the particle alone.
    // Velocities take only the rotation.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(position);
        p.velocity = t.Rotation() * p.velocity;
        p.lifetimeVelocity = t.Rotation() * p.lifetimeVelocity;
    } else {
        p.position = position;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
    Random& random = Random::Shared();
    for (const auto& burst : bursts) {
        for (int c = 0; c < std::max(burst.cycles, 1); ++c) {
            const float at = burst.time + static_cast<float>(c) * burst.interval;
            // The range includes its start but not its end, so a burst falling on the border of
            // two steps fires once.
            if (at >= from && at < to && at <= duration)
                for (int i = 0; i < burst.count; ++i) EmitOne(random);
        }
    }
}

void ParticleSystem::AgeParticles(float dt) {
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    // Gravity points down in the world, so local particles need it turned into the object's axes,
    // afresh each step as the object may rotate.
    if (simulationSpace == ParticleSimulationSpace::Local)
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += (p.velocity + p.lifetimeVelocity) * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Runs before the playing check so that particles left after Stop still live out their time,
    // and before emission so that new ones start at age 0.
    AgeParticles(dt);
    if (!playing_) return;
    float remaining = dt;
    // A long step of a looping system may cover several cycles; each gets its bursts.
    while (remaining > 0.0f && emissionEnabled) {
        const float cycleLeft = duration - time_;
        // A looping pass ends at the cycle's end: with duration 5, time_ 4.9 and dt 0.3, it covers
        // 0.1, wraps to 0 and covers 0.2 next.
        const float step = looping ? std::min(remaining, std::max(cycleLeft, 0.0f)) : remaining;
        const float from = time_;
        const float to = time_ + step;
        EmitBursts(from, to);
        if (from < duration) {
            // The fraction is carried over: a rate of 10 at 60 frames per second adds about 0.17 a
            // step, giving a particle roughly every sixth frame. Time past the duration earns
            // nothing.
            rateDebt_ += rateOverTime.Evaluate(Random::Shared()) * (std::min(to, duration) - from);
            const int whole = static_cast<int>(rateDebt_);
            rateDebt_ -= static_cast<float>(whole);
            Emit(whole);
        }
        time_ = to;
        remaining -= step;
        if (looping && time_ >= duration) {
            time_ -= duration;
            // A cycle without length uses up none of the remaining time, so another pass would
            // make no progress.
            if (duration <= 0.0f) break;
        }
        if (!looping) break;
        if (step <= 0.0f) break;
    }
    // The clock runs on with emission off, so a system that doesn't loop can still reach its end.
    if (!emissionEnabled) time_ += remaining;
    if (!looping && time_ >= duration && particles_.empty()) playing_ = false;
}

}  // namespace sc
