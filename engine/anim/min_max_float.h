#pragma once

namespace sc {

class Random;

// A value that is either one constant or drawn between two constants for each particle.
struct MinMaxFloat {
    enum class Mode { Constant, TwoConstants };

    Mode mode = Mode::Constant;
    float min = 0.0f;
    float max = 0.0f;

    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    static MinMaxFloat Between(float low, float high) {
        MinMaxFloat v;
        v.mode = Mode::TwoConstants;
        v.min = low;
        v.max = high;
        return v;
    }

    float Evaluate(Random& random) const;
    float Constant() const { return max; }
    // Both ends times `factor`, as a pair of constants (a constant stays one).
    void Scale(float factor) {
        min *= factor;
        max *= factor;
    }
};

}  // namespace sc
