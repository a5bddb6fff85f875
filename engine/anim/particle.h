#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sc {

// One live particle, in the space its system simulates in (see ParticleSystem).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};          // start velocity plus gravity so far
    glm::vec3 lifetimeVelocity{0.0f};  // velocity over lifetime, drawn once
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    float rotation = 0.0f;  // degrees about the view axis
    float age = 0.0f;
    float lifetime = 1.0f;
    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace sc
