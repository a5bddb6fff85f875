/*
 * Draws a list of stages as a bar chart in an RGBA image held in memory and hands it to the PNG
 * writer, whose result is returned. Every shape is an axis-aligned rectangle painted straight over
 * what is there, so the order of drawing is the layering: background, grid, bars, then axes and
 * ticks. The tallest bar fills the plot height and the others are scaled against it, so heights
 * compare stages within one picture and not between two pictures.
 */
#include "app/difficulty_plot.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/render/png_file.h"
#include "engine/render/rgba_image.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {

constexpr int kMargin = 40;
using Colour = std::array<std::uint8_t, 3>;
constexpr Colour kBackground{255, 255, 255};
constexpr Colour kGrid{215, 215, 215};
constexpr Colour kAxis{60, 60, 60};
constexpr Colour kTutorial{80, 170, 90};
constexpr Colour kDay{70, 120, 210};
constexpr Colour kSunset{235, 150, 50};
constexpr Colour kNight{200, 50, 60};

// Paints the half-open rectangle from (x0, y0) up to but not including (x1, y1). Clamping keeps
// every write inside the pixel buffer, and a reversed or empty rectangle paints nothing.
void Fill(RgbaImage& image, int x0, int y0, int x1, int y1, const Colour& c) {
    x0 = std::clamp(x0, 0, image.width);
    x1 = std::clamp(x1, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, 0, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
            image.pixels[i] = c[0];
            image.pixels[i + 1] = c[1];
            image.pixels[i + 2] = c[2];
            image.pixels[i + 3] = 255;
        }
}

// The tutorial test comes first, so an early stage is green whatever its kind.
Colour KindColour(const DifficultyReport::Stage& stage) {
    if (stage.stage <= LevelDataMgr::kLastTutorialStage) return kTutorial;
    switch (stage.kind) {
        case STAGE_CATEGORY::RARE:
            return kSunset;
        case STAGE_CATEGORY::EPIC:
            return kNight;
        default:
            return kDay;
    }
}

}  // namespace

bool DifficultyPlot::Write(const std::vector<DifficultyReport::Stage>& stages,
                           const std::string& path) {
    RgbaImage image{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4, 255)};
    Fill(image, 0, 0, kWidth, kHeight, kBackground);
    const int left = kMargin, right = kWidth - kMargin, top = kMargin, bottom = kHeight - kMargin;
    double highest = 0.0;
    for (const auto& s : stages) highest = std::max(highest, s.difficulty);
    // With no stages, or none above zero, this avoids dividing by zero when the bars are scaled.
    if (highest <= 0.0) highest = 1.0;
    const int count = std::max(static_cast<int>(stages.size()), 1);
    const double barWidth = static_cast<double>(right - left) / count;
    // A horizontal grid line for every fifth of the top, a vertical one every ten stages.
    for (int k = 1; k <= 5; ++k) {
        // The plot is 420 pixels high (460 - 40), so k = 1 gives y = 460 - 84 = 376 and k = 5
        // lands on the top edge.
        const int y = bottom - (bottom - top) * k / 5;
        Fill(image, left, y, right, y + 1, kGrid);
    }
    for (int s = 10; s <= count; s += 10) {
        const int x = left + static_cast<int>(barWidth * s);
        Fill(image, x, top, x + 1, bottom, kGrid);
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // One pixel is left free on each side of a bar. With 100 stages a slot is 11.2 wide, so
        // the first bar runs from 41 up to 50.
        const int x0 = left + static_cast<int>(barWidth * static_cast<double>(i)) + 1;
        const int x1 = left + static_cast<int>(barWidth * static_cast<double>(i + 1)) - 1;
        const int h = static_cast<int>((bottom - top) * stages[i].difficulty / highest);
        // Very narrow slots can put x1 at or before x0; the max keeps such a bar one pixel wide.
        Fill(image, x0, bottom - h, std::max(x1, x0 + 1), bottom, KindColour(stages[i]));
    }
    Fill(image, left, bottom, right, bottom + 2, kAxis);
    Fill(image, left - 2, top, left, bottom + 2, kAxis);
    for (int s = 10; s <= count; s += 10) {
        const int x = left + static_cast<int>(barWidth * s);
        Fill(image, x - 1, bottom + 2, x + 1, bottom + 10, kAxis);
    }
    return PngFile::Write(path, image);
}

}  // namespace sc
