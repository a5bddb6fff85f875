/*
 * Turns a position, a scale and Euler angles into one matrix, and appends a part to a bigger mesh
 * through it.
 */
#include "scenes/mesh_parts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/mesh.h"

namespace sc {

glm::mat4 MeshParts::Place(const glm::vec3& at, const glm::vec3& scale, const glm::vec3& eulerDeg) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    // Each step multiplies on the right, so a vertex is scaled first, then turned about z, x and
    // y, then moved.
    m = glm::rotate(m, glm::radians(eulerDeg.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(eulerDeg.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(eulerDeg.z), {0, 0, 1});
    return glm::scale(m, scale);
}

void MeshParts::Add(Mesh& into, const Mesh& part, const glm::vec3& at, const glm::vec3& scale,
                    const glm::vec3& eulerDeg) {
    into.Append(part, Place(at, scale, eulerDeg));
}

}  // namespace sc
