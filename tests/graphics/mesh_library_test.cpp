/*
 * Checks generated meshes by their geometry rather than by vertex lists. A table of shapes gives
 * name, bounds and ideal volume; the parameterised tests fetch each mesh from MeshLibrary and test
 * its indices, normals, extents and enclosed volume. FaceNormal and SignedVolume both read the
 * winding order, which is how inward-facing triangles are caught. The remaining tests cover
 * primitives, Append under a mirroring transform, and lazy building, replacement and logging in
 * the library.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log_capture.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_library.h"
#include "engine/graphics/mesh_primitives.h"

namespace sc {
namespace {

// The cross product of two edges takes its direction from the index order, and its length is twice
// the triangle's area. It is left unnormalised so callers can spot a degenerate triangle by a
// length near zero.
glm::vec3 FaceNormal(const Mesh& m, std::size_t t) {
    const glm::vec3& a = m.vertices[m.indices[t * 3]].position;
    const glm::vec3& b = m.vertices[m.indices[t * 3 + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[t * 3 + 2]].position;
    return glm::cross(b - a, c - a);
}

// Positive for a closed mesh whose triangles all face outwards.
float SignedVolume(const Mesh& m) {
    double volume = 0.0;
    // Testing i + 2 keeps an empty index list and a trailing incomplete triangle out of the loop
    // without subtracting from an unsigned size.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3& a = m.vertices[m.indices[i]].position;
        const glm::vec3& b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3& c = m.vertices[m.indices[i + 2]].position;
        // Each triangle spans a tetrahedron with the origin, signed by winding. Over a closed mesh
        // the parts outside cancel, so the sum does not depend on where the mesh sits.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(volume);
}

struct ShapeCase {
    std::string name;
    glm::vec3 min;
    glm::vec3 max;
    float volume;  // the ideal enclosed volume; 0 for a flat shape
};

// gtest finds this by argument-dependent lookup and prints the name rather than raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, IsAWellFormedTriangleList) {
    const Mesh* mesh = MeshLibrary::Get(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(mesh->Empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const MeshVertex& v : mesh->vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << "normals are unit length";
}

TEST_P(MeshShapeTest, VertexNormalsAgreeWithTheWindingOfEveryTriangle) {
    const Mesh& mesh = *MeshLibrary::Get(GetParam().name);
    int checked = 0;
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        const glm::vec3 n = FaceNormal(mesh, t);
        // Must come before normalize, which would divide by zero on a zero-length normal.
        ASSERT_GT(glm::length(n), 1e-9f) << "triangle " << t << " is degenerate";
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& vn = mesh.vertices[mesh.indices[t * 3 + k]].normal;
            // Any angle below 90 degrees passes, since a smooth shape's vertex normals lean away
            // from the flat faces.
            EXPECT_GT(glm::dot(glm::normalize(n), vn), 0.0f)
                << "triangle " << t << " winds against its vertex normal";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(MeshShapeTest, HasTheDocumentedBounds) {
    const MeshBounds b = MeshLibrary::Get(GetParam().name)->Bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], GetParam().min[axis], 1e-3f) << "axis " << axis;
        EXPECT_NEAR(b.max[axis], GetParam().max[axis], 1e-3f) << "axis " << axis;
    }
}

TEST_P(MeshShapeTest, EnclosesItsVolumeFacingOutwards) {
    // The round shapes are polygons around, so they hold a few percent less than the ideal.
    const float volume = SignedVolume(*MeshLibrary::Get(GetParam().name));
    // The absolute 1e-6 matters for flat shapes, where the relative part is 0. Solid shapes wound
    // inwards give a negative volume and fail the lower bound.
    EXPECT_LE(volume, GetParam().volume * 1.001f + 1e-6f);
    EXPECT_GE(volume, GetParam().volume * 0.93f - 1e-6f);
}

// The volumes below are hand sums. For the bevelled box, twelve edges with a section of 0.08 *
// 0.08 / 2 over a length of 0.84 make 6 * 0.0064 * 0.84; with the corners about 0.033 goes,
// leaving 0.967.
constexpr float kPi = glm::pi<float>();
// Edges cut as prisms and corners as tetrahedra, bevel 0.08.
constexpr float kBevelledBoxVolume = 1.0f - 6.0f * 0.0064f * 0.84f - 8.0f * 0.000512f / 6.0f;
// Two rails and six rungs, each a closed box.
constexpr float kLadderVolume = 2.0f * 0.08f * 2.5f * 0.08f + 6.0f * 0.72f * 0.06f * 0.06f;
// The wall ring and sixteen merlons (overlapping boxes add up).
constexpr float kBattlementVolume =
    2.0f * 0.6f * 0.12f + 2.0f * 0.12f * 0.6f * 0.76f + 16.0f * 0.1375f * 0.4f * 0.12f;
// The octagonal pole; the two faces of the cloth cancel out.
constexpr float kFlagVolume = 0.02f * 0.02f * 0.70710678f * 4.0f;

INSTANTIATE_TEST_SUITE_P(
    Library, MeshShapeTest,
    ::testing::Values(
        ShapeCase{"box", glm::vec3(-0.5f), glm::vec3(0.5f), 1.0f},
        ShapeCase{"bevelled_box", glm::vec3(-0.5f), glm::vec3(0.5f), kBevelledBoxVolume},
        ShapeCase{"cylinder", glm::vec3(-0.5f), glm::vec3(0.5f), kPi * 0.25f},
        ShapeCase{"cone", glm::vec3(-0.5f), glm::vec3(0.5f), kPi * 0.25f / 3.0f},
        ShapeCase{"sphere", glm::vec3(-0.5f), glm::vec3(0.5f), kPi / 6.0f},
        ShapeCase{"wedge", glm::vec3(-0.5f), glm::vec3(0.5f), 0.5f},
        ShapeCase{"ladder", {-0.44f, 0.0f, -0.04f}, {0.44f, 2.5f, 0.04f}, kLadderVolume},
        ShapeCase{"crenellated_top", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, kBattlementVolume},
        ShapeCase{"flag", {-0.02f, 0.0f, -0.02f}, {0.62f, 1.0f, 0.02f}, kFlagVolume},
        ShapeCase{"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, 0.0f},
        ShapeCase{"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, kPi * 0.25f + kPi / 6.0f},
        ShapeCase{"torus",
                  {-0.5f, -0.125f, -0.5f},
                  {0.5f, 0.125f, 0.5f},
                  2.0f * kPi* kPi * 0.375f * 0.125f * 0.125f}),
    [](const auto& info) { return info.param.name; });

TEST(MeshPrimitivesTest, BevelledBoxIsClosedAndSlightlySmallerThanTheBox) {
    // A bevel of 0.1 takes about 0.049 by the same sums, leaving 0.951. Losing one 0.8 by 0.8 face
    // would take another 0.107 and break the lower limit.
    const float volume = SignedVolume(MeshPrimitives::BevelledBox(glm::vec3(1.0f), 0.1f));
    EXPECT_GT(volume, 0.9f);
    EXPECT_LT(volume, 1.0f);
}

TEST(MeshPrimitivesTest, QuadFacesTheCamera) {
    const Mesh quad = MeshPrimitives::Quad();
    for (const MeshVertex& v : quad.vertices) EXPECT_EQ(v.normal, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(MeshTest, AppendMovesPointsAndKeepsMirroredCopiesFacingOut) {
    Mesh combined;
    combined.Append(MeshPrimitives::Box(),
                    glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, 0.0f)));
    // Negative x scale mirrors the box, which reverses its winding unless Append swaps it back.
    combined.Append(MeshPrimitives::Box(),
                    glm::scale(glm::mat4(1.0f), glm::vec3(-2.0f, 1.0f, 1.0f)));
    // The scaled box holds 2. With reversed winding it would count as -2 and the sum would be -1.
    EXPECT_NEAR(SignedVolume(combined), 1.0f + 2.0f, 1e-3f);
    const MeshBounds b = combined.Bounds();
    EXPECT_FLOAT_EQ(b.min.x, -1.0f);
    EXPECT_FLOAT_EQ(b.max.x, 3.5f);
    for (std::size_t t = 0; t < combined.TriangleCount(); ++t) {
        const glm::vec3& vn = combined.vertices[combined.indices[t * 3]].normal;
        EXPECT_GT(glm::dot(FaceNormal(combined, t), vn), 0.0f);
    }
}

TEST(MeshLibraryTest, RegisteredMeshesReplaceAndAreBuiltOnFirstUse) {
    int builds = 0;
    MeshLibrary::Register("test_tower", [&builds] {
        ++builds;
        return MeshPrimitives::Box(glm::vec3(1.0f, 4.0f, 1.0f));
    });
    EXPECT_EQ(builds, 0);
    const Mesh* first = MeshLibrary::Get("test_tower");
    ASSERT_NE(first, nullptr);
    MeshLibrary::Get("test_tower");
    EXPECT_EQ(builds, 1);
    EXPECT_FLOAT_EQ(first->Bounds().Size().y, 4.0f);

    const auto generation = MeshLibrary::Generation();
    MeshLibrary::Register("test_tower", [] { return MeshPrimitives::Box(glm::vec3(2.0f)); });
    EXPECT_NE(MeshLibrary::Generation(), generation) << "renderers must drop their GPU copy";
    // Fetched anew because first was obtained for the mesh that has been replaced.
    EXPECT_FLOAT_EQ(MeshLibrary::Get("test_tower")->Bounds().Size().y, 2.0f);
}

TEST(MeshLibraryTest, UnknownNamesAreLoggedOnceAndGiveNothing) {
    LogCapture log;
    EXPECT_EQ(MeshLibrary::Get("no_such_mesh"), nullptr);
    EXPECT_EQ(MeshLibrary::Get("no_such_mesh"), nullptr);
    EXPECT_EQ(log.Count("no_such_mesh"), 1);
}

}  // namespace
}  // namespace sc
