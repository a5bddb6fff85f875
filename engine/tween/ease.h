#pragma once

namespace sc {

// The shape of a tween's progress over time. OutQuad is what a tween gets when none is named.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in [0, 1] to eased progress. Every ease maps 0 to 0 and 1 to 1 exactly;
// back and elastic eases leave [0, 1] in between.
float ApplyEase(Ease ease, float t);

const char* EaseName(Ease ease);

}  // namespace sc
