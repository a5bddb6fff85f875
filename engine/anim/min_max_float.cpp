/*
 * Evaluates a constant without advancing the random source, or draws between two bounds.
 */
#include "engine/anim/min_max_float.h"

#include "engine/core/random.h"

namespace sc {

float MinMaxFloat::Evaluate(Random& random) const {
    if (mode == Mode::Constant) return max;
    return random.Range(min, max);
}

}  // namespace sc
