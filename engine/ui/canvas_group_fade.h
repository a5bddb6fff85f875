#pragma once

#include "engine/tween/tween.h"

namespace sc {

class CanvasGroup;

// Tweens a canvas group's alpha to `to` over `seconds`, with the group as the tween's target
// (Tweens::Kill(&group) stops it) and its object as the owner.
Tween FadeCanvasGroup(CanvasGroup& group, float to, float seconds);

}  // namespace sc
