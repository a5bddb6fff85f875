/*
 * Builds the basic shapes from two kinds of surface. Flat faces go through AddFacet, which gives
 * each face its own vertices and turns it away from an inside point, so callers may list corners
 * in either direction. Round sides go through AddGrid, which shares vertices between neighbours
 * for smooth shading and relies on the caller's row and column order for its winding. Ladder,
 * CrenellatedTop and Flag place scaled copies of simpler shapes with Mesh::Append.
 */
#include "engine/graphics/mesh_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace sc {

namespace {

constexpr float kTau = glm::two_pi<float>();

// Adds a flat convex polygon, wound so that its normal points away from `inside`.
void AddFacet(Mesh& mesh, const std::vector<glm::vec3>& points, const glm::vec3& inside) {
    // Needs three or more points, the first three not on one line, as they give the normal.
    // `inside` must lie off the plane, or the sign test below has nothing to decide by.
    glm::vec3 centroid(0.0f);
    for (const glm::vec3& p : points) centroid += p;
    centroid /= static_cast<float>(points.size());
    glm::vec3 n = glm::normalize(glm::cross(points[1] - points[0], points[2] - points[0]));
    // The x = -0.5 face of a unit Box is listed so that n comes out as +x; centroid - inside is
    // (-0.5, 0, 0), the dot is -0.5, and so both the normal and the fan are turned.
    const bool reversed = glm::dot(n, centroid - inside) < 0.0f;
    if (reversed) n = -n;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& p : points) mesh.AddVertex(p, n);
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        if (reversed)
            mesh.AddTriangle(base, base + i + 1, base + i);
        else
            mesh.AddTriangle(base, base + i, base + i + 1);
    }
}

glm::vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A band of quads between two rings of vertices laid out row by row, `columns + 1` per row
// (the seam is duplicated so that the normals stay smooth around it).
void AddGrid(Mesh& mesh, std::uint32_t base, int columns, int rows) {
    // The stride counts the repeated seam vertex; `rows` bands need rows + 1 rows of vertices from
    // `base` on.
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + c;
            const std::uint32_t b = a + 1;
            const std::uint32_t d = a + stride;
            const std::uint32_t e = d + 1;
            // Rows run upwards and columns run clockwise when seen from above (+y), which
            // makes (a, b, d) face outwards.
            const glm::vec3& pa = mesh.vertices[a].position;
            const glm::vec3& pb = mesh.vertices[b].position;
            const glm::vec3& pd = mesh.vertices[d].position;
            const glm::vec3& pe = mesh.vertices[e].position;
            // The cross product's length is twice the area, so this drops triangles that collapse
            // at a pole. At a cone's apex d and e are one point and only (a, b, d) is kept; at the
            // bottom of a sphere a and b are one and only (b, e, d) is.
            if (glm::length(glm::cross(pb - pa, pd - pa)) > 1e-7f) mesh.AddTriangle(a, b, d);
            if (glm::length(glm::cross(pe - pb, pd - pb)) > 1e-7f) mesh.AddTriangle(b, e, d);
        }
    }
}

// A disc cap at height y facing up (or down).
void AddCap(Mesh& mesh, int segments, float radius, float y, bool up) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < segments; ++i)
        points.push_back(Ring(kTau * static_cast<float>(i) / segments, radius, y));
    // The inside point sits one unit below an upward cap or above a downward one, which decides
    // the facing. The cap shares no vertices with the side, so the rim stays sharp.
    AddFacet(mesh, points, glm::vec3(0.0f, up ? y - 1.0f : y + 1.0f, 0.0f));
}

// Vertices of a surface of revolution: `profile` gives (radius, y) and the outward normal
// in the (r, y) plane for each row, bottom to top.
std::uint32_t AddRevolution(Mesh& mesh, int segments,
                            const std::vector<std::array<float, 4>>& profile) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const auto& [radius, y, nr, ny] : profile) {
        // cos(pi / 2) is not quite 0: a pole must be one point, or its triangles turn over.
        const float r = std::abs(radius) < 1e-6f ? 0.0f : radius;
        // A pole row still gets a vertex for each column, all in one place but each with its
        // column's normal.
        for (int i = 0; i <= segments; ++i) {
            // Negative angles: columns run clockwise seen from above.
            const float a = -kTau * static_cast<float>(i) / segments;
            mesh.AddVertex(Ring(a, r, y), glm::vec3(std::cos(a) * nr, ny, std::sin(a) * nr));
        }
    }
    AddGrid(mesh, base, segments, static_cast<int>(profile.size()) - 1);
    return base;
}

}  // namespace

Mesh MeshPrimitives::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    Mesh mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The two other axes in cyclic order, so one loop serves all three pairs of faces.
            // With four vertices a face, the box has 24 vertices and 12 triangles.
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            std::vector<glm::vec3> points;
            for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 p;
                p[axis] = sign * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                points.push_back(p);
            }
            AddFacet(mesh, points, glm::vec3(0.0f));
        }
    }
    return mesh;
}

Mesh MeshPrimitives::BevelledBox(const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // The cut stays at most nine tenths of the smallest half extent, so that opposite cuts do not
    // meet and the faces keep some area. A size of (1, 1, 0.1) with bevel 0.08 gives min(0.08,
    // 0.05 * 0.9) = 0.045.
    const float b = std::fmin(bevel, std::fmin(h.x, std::fmin(h.y, h.z)) * 0.9f);
    // The corner of face `axis` in the octant (sx, sy, sz).
    auto corner = [&](int axis, glm::vec3 s) {
        // For the unit box and bevel 0.08, corner(0, (1, 1, 1)) is (0.5, 0.42, 0.42): full reach
        // along its own axis, drawn in along the others.
        glm::vec3 p = s * (h - glm::vec3(b));
        p[axis] = s[axis] * h[axis];
        return p;
    };
    Mesh mesh;
    const glm::vec3 o(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> face;
            for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 s;
                s[axis] = sign;
                s[u] = su;
                s[v] = sv;
                face.push_back(corner(axis, s));
            }
            AddFacet(mesh, face, o);
        }
        // The edge strips between face `axis` and face `u`, along v.
        for (float sa : {-1.0f, 1.0f}) {
            // Pairing each axis with the next one visits x-y, y-z and z-x once, four strips each,
            // for the twelve edges.
            for (float su : {-1.0f, 1.0f}) {
                glm::vec3 s0, s1;
                s0[axis] = s1[axis] = sa;
                s0[u] = s1[u] = su;
                s0[v] = -1.0f;
                s1[v] = 1.0f;
                AddFacet(mesh, {corner(axis, s0), corner(axis, s1), corner(u, s1), corner(u, s0)},
                         o);
            }
        }
    }
    // The three faces leave a triangular gap in each octant, closed here. The whole box is 12 + 24
    // + 8 = 44 triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 s(sx, sy, sz);
                AddFacet(mesh, {corner(0, s), corner(1, s), corner(2, s)}, o);
            }
    return mesh;
}

Mesh MeshPrimitives::Cylinder(int segments) {
    Mesh mesh;
    AddRevolution(mesh, segments, {{0.5f, -0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}});
    AddCap(mesh, segments, 0.5f, 0.5f, true);
    AddCap(mesh, segments, 0.5f, -0.5f, false);
    return mesh;
}

Mesh MeshPrimitives::Cone(int segments) {
    Mesh mesh;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
    // The side runs along (-0.5, 1) in the (r, y) plane, and n, about (0.894, 0.447), is at right
    // angles to it.
    AddRevolution(mesh, segments, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}});
    AddCap(mesh, segments, 0.5f, -0.5f, false);
    return mesh;
}

Mesh MeshPrimitives::Sphere(int segments, int rings) {
    std::vector<std::array<float, 4>> profile;
    for (int r = 0; r <= rings; ++r) {
        // phi goes from -90 to +90 degrees, and (cos, sin) serves as the outward normal and,
        // halved, as the place. The default 24 by 12 gives 528 triangles, as 48 of the 576
        // collapse at the poles.
        const float phi = glm::pi<float>() * (static_cast<float>(r) / rings - 0.5f);
        profile.push_back(
            {0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Mesh mesh;
    AddRevolution(mesh, segments, profile);
    return mesh;
}

Mesh MeshPrimitives::Wedge() {
    const glm::vec3 a(-0.5f, -0.5f, -0.5f), b(0.5f, -0.5f, -0.5f), c(-0.5f, 0.5f, -0.5f);
    const glm::vec3 d(-0.5f, -0.5f, 0.5f), e(0.5f, -0.5f, 0.5f), f(-0.5f, 0.5f, 0.5f);
    // The mean of the corners, (-1/6, -1/6, 0). The origin would not do: the slope passes through
    // it, and AddFacet could not tell its outer side.
    const glm::vec3 inside = (a + b + c + d + e + f) / 6.0f;
    Mesh mesh;
    AddFacet(mesh, {a, b, c}, inside);
    AddFacet(mesh, {d, e, f}, inside);
    AddFacet(mesh, {a, b, e, d}, inside);
    AddFacet(mesh, {a, c, f, d}, inside);
    AddFacet(mesh, {b, c, f, e}, inside);
    return mesh;
}

Mesh MeshPrimitives::Ladder(float width, float height, int rungs) {
    const float rail = 0.08f;
    const float rung = 0.06f;
    const Mesh unit = Box();
    Mesh mesh;
    for (float side : {-0.5f, 0.5f}) {
        const glm::mat4 m = glm::scale(
            glm::translate(glm::mat4(1.0f), glm::vec3(side * width, height * 0.5f, 0.0f)),
            glm::vec3(rail, height, rail));
        mesh.Append(unit, m);
    }
    for (int i = 0; i < rungs; ++i) {
        // Rungs sit in the middle of equal shares of the height: 2.5 over 6 rungs puts the first
        // at about 0.21 and the last at about 2.29.
        const float y = height * (static_cast<float>(i) + 0.5f) / static_cast<float>(rungs);
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, y, 0.0f)),
                                       glm::vec3(width - rail, rung, rung));
        mesh.Append(unit, m);
    }
    return mesh;
}

Mesh MeshPrimitives::CrenellatedTop(int merlonsPerSide) {
    const float wall = 0.12f;
    const float ringHeight = 0.6f;
    const Mesh unit = Box();
    auto box = [&](const glm::vec3& center, const glm::vec3& size) {
        return glm::scale(glm::translate(glm::mat4(1.0f), center), size);
    };
    Mesh mesh;
    // Centre line of a wall whose outer face is at 0.5: 0.5 - 0.06 = 0.44.
    const float inner = 0.5f - wall * 0.5f;
    // Front and back walls run the full width, the sides fit between them.
    for (float s : {-1.0f, 1.0f}) {
        mesh.Append(unit, box({0.0f, ringHeight * 0.5f, s * inner}, {1.0f, ringHeight, wall}));
        mesh.Append(unit, box({s * inner, ringHeight * 0.5f, 0.0f},
                              {wall, ringHeight, 1.0f - 2.0f * wall}));
    }
    // Four merlons give a step of 0.25, a merlon width of 0.1375 and centres at -0.375, -0.125,
    // 0.125 and 0.375.
    const float step = 1.0f / static_cast<float>(merlonsPerSide);
    const float merlon = step * 0.55f;
    const float top = 1.0f - ringHeight;
    for (int i = 0; i < merlonsPerSide; ++i) {
        const float t = -0.5f + step * (static_cast<float>(i) + 0.5f);
        for (float s : {-1.0f, 1.0f}) {
            mesh.Append(unit, box({t, ringHeight + top * 0.5f, s * inner}, {merlon, top, wall}));
            mesh.Append(unit, box({s * inner, ringHeight + top * 0.5f, t}, {wall, top, merlon}));
        }
    }
    return mesh;
}

Mesh MeshPrimitives::Flag() {
    Mesh mesh;
    const glm::mat4 pole = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.5f, 0.0f)),
                                      glm::vec3(0.04f, 1.0f, 0.04f));
    mesh.Append(Cylinder(8), pole);
    // The cloth starts at x = 0.02, the scaled pole's radius, and narrows from 0.4 high at the
    // pole to 0.28 at the free end.
    const glm::vec3 a(0.02f, 0.6f, 0.0f), b(0.62f, 0.72f, 0.0f), c(0.62f, 1.0f, 0.0f),
        d(0.02f, 1.0f, 0.0f);
    // Both faces of the cloth, so that it is lit from either side.
    AddFacet(mesh, {a, b, c, d}, glm::vec3(0.3f, 0.8f, 1.0f));
    AddFacet(mesh, {a, b, c, d}, glm::vec3(0.3f, 0.8f, -1.0f));
    return mesh;
}

Mesh MeshPrimitives::Quad() {
    Mesh mesh;
    AddFacet(mesh,
             {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}},
             glm::vec3(0.0f, 0.0f, 1.0f));
    return mesh;
}

Mesh MeshPrimitives::Capsule(int segments, int rings) {
    std::vector<std::array<float, 4>> profile;
    const int half = std::max(2, rings / 2);
    for (int r = 0; r <= half; ++r) {  // bottom hemisphere
        const float phi = glm::half_pi<float>() * (static_cast<float>(r) / half - 1.0f);
        profile.push_back(
            {0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // This starts again at phi = 0, one unit above the last row of the bottom half; AddGrid joins
    // those two equal rings into the straight side.
    for (int r = 0; r <= half; ++r) {  // top hemisphere
        const float phi = glm::half_pi<float>() * static_cast<float>(r) / half;
        profile.push_back(
            {0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    Mesh mesh;
    AddRevolution(mesh, segments, profile);
    return mesh;
}

Mesh MeshPrimitives::Torus(int segments, int sides) {
    const float ring = 0.375f;
    const float tube = 0.125f;
    Mesh mesh;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Rows go around the tube (bottom, outside, top, inside) so that AddGrid's winding holds.
    for (int s = 0; s <= sides; ++s) {
        // The last row repeats the first, closing the tube. A quarter of the way round t is 0 and
        // the radius is 0.375 + 0.125 = 0.5, the outer rim.
        const float t = -glm::half_pi<float>() + kTau * static_cast<float>(s) / sides;
        const float nr = std::cos(t);
        const float ny = std::sin(t);
        for (int i = 0; i <= segments; ++i) {
            const float a = -kTau * static_cast<float>(i) / segments;
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            mesh.AddVertex(dir * (ring + tube * nr) + glm::vec3(0.0f, tube * ny, 0.0f),
                           dir * nr + glm::vec3(0.0f, ny, 0.0f));
        }
    }
    AddGrid(mesh, base, segments, sides);
    return mesh;
}

}  // namespace sc
