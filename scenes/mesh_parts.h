#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sc {

class Mesh;

// How the procedural art puts a primitive in place inside a bigger mesh: moved to `at`,
// turned by Euler angles in degrees (y, then x, then z) and scaled.
namespace MeshParts {
glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale = glm::vec3(1.0f),
                const glm::vec3& eulerDeg = glm::vec3(0.0f));
void Add(Mesh& into, const Mesh& part, const glm::vec3& at,
         const glm::vec3& scale = glm::vec3(1.0f), const glm::vec3& eulerDeg = glm::vec3(0.0f));
}  // namespace MeshParts

}  // namespace sc
