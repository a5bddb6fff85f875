#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/min_max_float.h"
#include "engine/anim/particle.h"
#include "engine/core/component.h"

namespace sc {

class Random;

enum class ParticleSimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;  // between the cycles of one burst
};

struct ParticleShape {
    enum class Kind { Point, Sphere, Cone };
    Kind kind = Kind::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone: degrees from the object's +z
};

// A CPU particle effect, visual only. Particles live in a plain array that the renderer
// reads; in local simulation space their positions are relative to the object (draw them
// with SimulationToWorld()), in world space they stay where they were emitted. Draws come
// from the engine's shared random source.
//
// Play() on a system that is already playing changes nothing; Stop() ends emission and, with
// `clear`, removes the live particles too. Both act on the systems under the object as well.
class ParticleSystem : public Component {
  public:
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime = 5.0f;
    MinMaxFloat startSpeed = 5.0f;
    bool startSize3D = false;
    MinMaxFloat startSize = 1.0f;
    MinMaxFloat startSizeX = 1.0f;  // used when startSize3D
    MinMaxFloat startSizeY = 1.0f;
    MinMaxFloat startSizeZ = 1.0f;
    MinMaxFloat startRotation = 0.0f;  // degrees
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s² downwards (world -y)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    bool emissionEnabled = true;
    MinMaxFloat rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;

    // Added to each particle's velocity in the object's local axes.
    bool velocityOverLifetimeEnabled = false;
    MinMaxFloat velocityX = 0.0f;
    MinMaxFloat velocityY = 0.0f;
    MinMaxFloat velocityZ = 0.0f;

    void Play(bool withChildren = true);
    void Stop(bool clear = false, bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const;
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float PlaybackTime() const { return time_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    glm::mat4 SimulationToWorld() const;

    // Moves the system on by dt seconds; Update calls it with the frame's time.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    // This system, or it and those under it; the list is kept, so playing allocates nothing.
    const std::vector<ParticleSystem*>& Systems(bool withChildren);
    void EmitOne(Random& random);
    void EmitBursts(float from, float to);
    void AgeParticles(float dt);

    std::vector<Particle> particles_;
    std::vector<ParticleSystem*> systems_;
    float time_ = 0.0f;
    float rateDebt_ = 0.0f;  // fractional particles owed by the rate
    bool playing_ = false;
};

}  // namespace sc
