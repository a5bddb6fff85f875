/*
 * Scrolls a ladder's rungs downwards each frame and wraps them within their local height range.
 */
#include "stage/castle_moving_ladder.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace sc {

void CastleMovingLadder::Update() {
    Scroll(m_fSpeed * Time::Delta());
}

void CastleMovingLadder::Scroll(float distance) {
    const float span = m_fTop - m_fBottom;
    // An empty range would make fmod divide by zero and give NaN heights.
    if (span <= 0.0f) return;
    for (const Handle<GameObject>& rung : m_rungs) {
        GameObject* object = rung.Get();
        if (!object) continue;
        Transform& t = object->GetTransform();
        glm::vec3 p = t.LocalPosition();
        // fmod keeps the sign, so span is added before the second fmod. From -1.0, a move of 0.5
        // between -1.25 and 1.25 gives -0.25, then 2.25, and ends at 1.0.
        p.y = m_fBottom + std::fmod(std::fmod(p.y - distance - m_fBottom, span) + span, span);
        t.SetLocalPosition(p);
    }
}

}  // namespace sc
