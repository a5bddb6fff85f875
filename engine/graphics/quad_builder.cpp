/*
 * Turns shape descriptions into triangle vertices, six per quad, added at the end of the caller's
 * list. Append is the base step; AppendSprite calls it for each layer with a smaller spec, in
 * layer order. AppendQuadCorners takes its corners ready placed and leaves the shape fields at
 * their defaults, which mean Solid.
 */
#include "engine/graphics/quad_builder.h"

#include <algorithm>

#include "engine/graphics/sprite_library.h"

namespace sc {

void QuadBuilder::Append(std::vector<QuadVertex>& out, const QuadShapeSpec& s) {
    const glm::vec4 shape(static_cast<float>(s.kind), s.halfSize.x, s.halfSize.y, s.param);
    auto corner = [&](float sx, float sy) {
        QuadVertex v;
        v.position = s.center + s.right * (sx * s.halfSize.x) + s.up * (sy * s.halfSize.y);
        v.local = {sx * s.halfSize.x, sy * s.halfSize.y};
        // v runs against `up`: the bottom corners take uvMax.y, so uvMin belongs to the top left.
        v.uv = {sx < 0 ? s.uvMin.x : s.uvMax.x, sy < 0 ? s.uvMax.y : s.uvMin.y};
        v.color = s.color;
        v.shape = shape;
        v.fill = s.fill;
        return v;
    };
    const QuadVertex bl = corner(-1, -1), br = corner(1, -1), tr = corner(1, 1), tl = corner(-1, 1);
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void QuadBuilder::AppendSprite(std::vector<QuadVertex>& out, const QuadShapeSpec& spec,
                               const SpriteDef& sprite) {
    const glm::vec2 size = spec.halfSize * 2.0f;
    const glm::vec3 origin = spec.center - spec.right * spec.halfSize.x - spec.up * spec.halfSize.y;
    for (const SpriteLayer& layer : sprite.layers) {
        QuadShapeSpec part = spec;
        const glm::vec2 lo(layer.rect.x, layer.rect.y);
        const glm::vec2 hi(layer.rect.z, layer.rect.w);
        // Layer rects are fractions of the quad from its bottom left. In a quad of half size (1,
        // 1), the rect (0.5, 0, 1, 1) gives mid (1.5, 1) and a half size of (0.5, 1).
        const glm::vec2 mid = (lo + hi) * 0.5f * size;
        part.center = origin + spec.right * mid.x + spec.up * mid.y;
        part.halfSize = (hi - lo) * 0.5f * size;
        part.kind = layer.shape;
        part.color = spec.color * layer.color;
        // The layer's param is a fraction of the part's shorter side, turned here into the units
        // of halfSize.
        part.param = layer.param * 2.0f * std::min(part.halfSize.x, part.halfSize.y);
        Append(out, part);
    }
}

void QuadBuilder::AppendQuadCorners(std::vector<QuadVertex>& out, const glm::vec3& a0,
                                    const glm::vec3& a1, const glm::vec3& b0, const glm::vec3& b1,
                                    const glm::vec4& colorA, const glm::vec4& colorB) {
    auto v = [](const glm::vec3& p, const glm::vec4& c) {
        QuadVertex q;
        q.position = p;
        q.color = c;
        return q;
    };
    out.insert(out.end(), {v(a0, colorA), v(a1, colorA), v(b1, colorB), v(a0, colorA),
                           v(b1, colorB), v(b0, colorB)});
}

}  // namespace sc
