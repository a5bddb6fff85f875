#include "stage/castle_moving_ladder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace sc {

namespace {

// std::fmod(x, span) for a positive span, without the library call in the two cases a scroll
// meets every frame: x already inside [0, span), and x inside [span, 2 span), where x - span is
// exact (both lie within a factor of two), so the results are the same bits as std::fmod's.
float WrapOnce(float x, float span) {
    if (x >= 0.0f && x < span) return x;
    if (x >= span && x < 2.0f * span) return x - span;
    return std::fmod(x, span);
}

}  // namespace

void CastleMovingLadder::Update() {
    Scroll(m_fSpeed * Time::Delta());
}

void CastleMovingLadder::Scroll(float distance) {
    const float span = m_fTop - m_fBottom;
    if (span <= 0.0f) return;
    for (const Handle<GameObject>& rung : m_rungs) {
        GameObject* object = rung.Get();
        if (!object) continue;
        Transform& t = object->GetTransform();
        glm::vec3 p = t.LocalPosition();
        p.y = m_fBottom + WrapOnce(WrapOnce(p.y - distance - m_fBottom, span) + span, span);
        t.SetLocalPosition(p);
    }
}

}  // namespace sc
