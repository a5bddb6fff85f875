/*
 * Holds the GLSL bodies of three programs: lit instanced meshes, a sky gradient, and flat shapes
 * that also carry text. They have no version line, so one must be put in front before compiling.
 * The attribute locations must match the pointers set up in C++, and the outputs of a vertex body
 * must match the inputs of its fragment body. Mesh and shape colours leave here not multiplied by
 * alpha, as the renderer's blending expects.
 */
#pragma once

// The renderer's shaders, kept to what both GLSL 3.30 and GLSL ES 3.00 accept.
namespace sc::GlShaderSources {

// The aModel columns and aTint change per instance, the other attributes per vertex. Normals go
// through the inverse transpose, so they stay at right angles to the surface under uneven scale.
// The brick axes and sizes are flat: one vertex's values hold for the whole triangle, while
// vBrickPlace is interpolated.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aTint;
layout(location = 7) in vec3 aBrickPlace;
layout(location = 8) in vec4 aBrickMason;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vTint;
out vec3 vBrickPlace;
flat out vec4 vBrickMason;
flat out vec3 vAcross;
flat out vec3 vUp;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vNormal = normalMatrix * aNormal;
    // A brick wall's face stands upright: its bricks run across it, left to right.
    vUp = normalMatrix * vec3(0.0, 1.0, 0.0);
    vAcross = normalMatrix * cross(vec3(0.0, 1.0, 0.0), aNormal);
    vBrickPlace = aBrickPlace;
    vBrickMason = aBrickMason;
    vTint = aTint;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// A brick length of 0 means a plain surface and skips BrickNormal, which divides by it. Odd
// courses shift by half a brick and are cut at the face's ends: with length 2, x = 0.5 on an odd
// course gives along 0.75 and index 0, so the brick runs from max(-0.5, 0) * 2 = 0 to 0.5 * 2 = 1.
// The light term then blends from uShade at 0 to uBase at 1.
inline constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vTint;
in vec3 vBrickPlace;
flat in vec4 vBrickMason;
flat in vec3 vAcross;
flat in vec3 vUp;
uniform vec3 uLightDirection;
uniform vec3 uBase;
uniform vec3 uShade;
uniform vec3 uEmissive;
uniform float uAlpha;
out vec4 fragColor;

// The normal of a bevelled brick where the fragment lies on it, and 0 in `open` where the
// fragment falls in the shadowed notch a chamfered lower left corner leaves between bricks
// (1 elsewhere: the notches of the other corners show lit chamfers of the neighbours).
vec3 BrickNormal(out float open) {
    float brickLength = vBrickMason.x;
    float course = vBrickMason.y;
    float bevel = vBrickMason.z;
    float depth = vBrickMason.w;
    float row = floor(vBrickPlace.y / course);
    float shift = mod(row, 2.0) * 0.5;
    float along = vBrickPlace.x / brickLength + shift;
    float index = floor(along);
    // Bricks at the ends of a face are cut to it.
    float from = max(index - shift, 0.0) * brickLength;
    float to = min((index + 1.0 - shift) * brickLength, vBrickPlace.z);
    float brick = max(to - from, 1e-4);
    float x = vBrickPlace.x - from;
    float y = vBrickPlace.y - row * course;
    vec2 band = bevel * vec2(brick, course);
    vec2 side = vec2(x < band.x ? -1.0 : (x > brick - band.x ? 1.0 : 0.0),
                     y < band.y ? -1.0 : (y > course - band.y ? 1.0 : 0.0));
    vec2 edge = vec2(side.x < 0.0 ? x : brick - x, side.y < 0.0 ? y : course - y) / band;
    open = (side.x < 0.0 && side.y < 0.0 && edge.x + edge.y < 1.0) ? 0.0 : 1.0;
    vec2 tilt = side * depth / vec2(brick, course);
    return tilt.x * normalize(vAcross) + tilt.y * normalize(vUp) + normalize(vNormal);
}

void main() {
    vec3 normal = vNormal;
    float open = 1.0;
    if (vBrickMason.x > 0.0) normal = BrickNormal(open);
    float lit = max(dot(normalize(normal), uLightDirection), 0.0) * open;
    vec3 color = mix(uShade, uBase, lit) * vTint.rgb + uEmissive;
    fragColor = vec4(color, uAlpha * vTint.a);
}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), so no vertex buffer is needed. The mix
// factor is 0 at the bottom edge and 1 at the top edge, y = 1; it passes 1 only outside the
// viewport.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    // One triangle that covers the viewport; y runs from -1 to 3 across it.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vColor = mix(uBottom, uTop, (p.y + 1.0) * 0.5);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

inline constexpr const char* kShapeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Kinds 1 to 5 work out a distance that is negative inside: ellipse, rounded box, frame, triangle
// with its tip at +y, diamond. Coverage makes a soft edge one pixel wide: 1 half a pixel inside,
// 0.5 on the edge, 0 half a pixel outside. A partial fill starts at +y and turns towards +x when
// vFill.z is 1: with fill 0.25 and start 0, a point at +x has turn 0.25 and stays, one at -y has
// 0.5 and goes.
inline constexpr const char* kShapeFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;

float BoxDistance(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

float Coverage(float d) {
    float w = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / w, 0.0, 1.0);
}

void main() {
    int kind = int(vShape.x + 0.5);
    vec2 h = max(vShape.yz, vec2(1e-5));
    vec2 p = vLocal;
    vec4 color = vColor;
    float coverage = 1.0;
    if (kind == 1) {
        coverage = Coverage((length(p / h) - 1.0) * min(h.x, h.y));
    } else if (kind == 2) {
        coverage = Coverage(BoxDistance(p, h, clamp(vShape.w, 0.0, min(h.x, h.y))));
    } else if (kind == 3) {
        float w = clamp(vShape.w, 0.0, min(h.x, h.y));
        float outer = BoxDistance(p, h, 0.0);
        float inner = BoxDistance(p, h - vec2(w), 0.0);
        coverage = Coverage(max(outer, -inner));
    } else if (kind == 4) {
        float v = (p.y / h.y + 1.0) * 0.5;
        coverage = Coverage((abs(p.x) / h.x - (1.0 - v)) * h.x * 0.5);
    } else if (kind == 5) {
        coverage = Coverage((abs(p.x) / h.x + abs(p.y) / h.y - 1.0) * min(h.x, h.y) * 0.7);
    } else if (kind == 6) {
        // Text pages keep only coverage, in red: every line is drawn white and tinted here.
        color.a *= texture(uTexture, vUv).r;
    }
    if (vFill.x < 0.9999) {
        // Angle from the start direction, turning the fill's way, as a fraction of a turn.
        float angle = atan(p.x, p.y) - vFill.y;
        float turn = fract(vFill.z * angle / 6.28318530718);
        if (turn > vFill.x) coverage = 0.0;
    }
    fragColor = vec4(color.rgb, color.a * coverage);
    if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace sc::GlShaderSources
