/*
 * Grows an indexed triangle mesh and measures it. Vertices and indices are only ever added at the
 * ends here, so an index handed out earlier stays valid. Append brings in a second mesh by
 * shifting its indices past the vertices already present.
 */
#include "engine/graphics/mesh.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace sc {

std::uint32_t Mesh::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddFlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d) {
    // The first three corners alone set the plane, so they must not lie on one line, and d is
    // taken to be in it. The quad gets four vertices of its own, which keeps its edges hard.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint32_t ia = AddVertex(a, n);
    const std::uint32_t ib = AddVertex(b, n);
    const std::uint32_t ic = AddVertex(c, n);
    const std::uint32_t id = AddVertex(d, n);
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added: with 24 vertices here, the other mesh's index 5 becomes
    // 29.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swapping two corners restores it.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const MeshVertex& v : other.vertices)
        vertices.push_back({glm::vec3(transform * glm::vec4(v.position, 1.0f)),
                            glm::normalize(normalMatrix * v.normal), v.bricks});
    indices.reserve(indices.size() + other.indices.size());
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = base + other.indices[i];
        const std::uint32_t b = base + other.indices[i + 1];
        const std::uint32_t c = base + other.indices[i + 2];
        if (mirrored)
            AddTriangle(a, c, b);
        else
            AddTriangle(a, b, c);
    }
}

MeshBounds Mesh::Bounds() const {
    if (vertices.empty()) return {};
    // Starting from a vertex, not from zero, keeps the origin out of the box of a mesh that lies
    // away from it.
    MeshBounds b{vertices[0].position, vertices[0].position};
    for (const MeshVertex& v : vertices) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    return b;
}

}  // namespace sc
