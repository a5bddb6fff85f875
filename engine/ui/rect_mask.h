#pragma once

#include "engine/core/component.h"

namespace sc {

// Clips the graphics under the object to its rectangle, for drawing and for pointer hits.
class RectMask : public Component {};

}  // namespace sc
