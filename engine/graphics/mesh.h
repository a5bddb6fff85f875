#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sc {

// Where a vertex lies on a brick wall drawn by the lit shader instead of by geometry: `along`
// runs from the face's left edge, `up` from the foot of the lowest course, `faceWidth` is the
// face's width; `brickLength`, `courseHeight`, `bevel` (a fraction of a brick, as in a
// bevelled box) and `depth` (how far a brick stands proud) are the mason's. A brick length of
// zero is a plain surface. Every other course is shifted half a brick.
struct BrickPattern {
    float along = 0.0f;
    float up = 0.0f;
    float faceWidth = 0.0f;
    float brickLength = 0.0f;
    float courseHeight = 0.0f;
    float bevel = 0.0f;
    float depth = 0.0f;
};

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    BrickPattern bricks{};
};

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
};

// An indexed triangle list with per-vertex normals. Triangles wind so that
// cross(b - a, c - a) points out of the surface.
class Mesh {
  public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // A flat quad a-b-c-d (in winding order) with the normal of its plane.
    void AddFlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec3& d);
    // Adds another mesh moved by `transform` (normals follow the inverse transpose).
    void Append(const Mesh& other, const glm::mat4& transform);

    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }
    MeshBounds Bounds() const;
};

}  // namespace sc
