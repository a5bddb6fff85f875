#pragma once

#include <string>
#include <vector>

#include "headless/difficulty_report.h"

namespace sc {

// The difficulty report as a picture: one bar per stage, as tall as its difficulty, coloured by
// its kind (the tutorial green, day blue, sunset orange, night red), over a grid of ten stages,
// with a title, the axes' numbers and names, a legend of the kinds, and a mark over each stage
// that follows a night stage (where the curve is meant to rest).
class DifficultyPlot {
  public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 600;

    // False, logged, when the file cannot be written.
    static bool Write(const std::vector<DifficultyReport::Stage>& stages, const std::string& path);
};

}  // namespace sc
