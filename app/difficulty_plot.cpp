/*
 * Draws stage difficulties as a bar chart into an image in memory and saves it as a PNG. Write
 * takes its scales from the number of stages and the highest difficulty, then paints from back to
 * front: texts and legend, grid, bars with their rest marks, axes. Fill overwrites what is already
 * there, so this order decides what stays visible.
 */
#include "app/difficulty_plot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/plot_text.h"
#include "engine/render/png_file.h"
#include "engine/render/rgba_image.h"
#include "levels/level_data_mgr.h"

namespace sc {

namespace {

using Colour = std::array<std::uint8_t, 3>;
constexpr Colour kBackground{255, 255, 255};
constexpr Colour kGrid{215, 215, 215};
constexpr Colour kAxis{60, 60, 60};
constexpr Colour kTutorial{80, 170, 90};
constexpr Colour kDay{70, 120, 210};
constexpr Colour kSunset{235, 150, 50};
constexpr Colour kNight{200, 50, 60};

// Paints the half-open box from (x0, y0) up to but not including (x1, y1). Clamping drops the
// parts outside the image, so callers may pass coordinates beyond its edges, and a box with x1 <=
// x0 or y1 <= y0 paints nothing.
void Fill(RgbaImage& image, int x0, int y0, int x1, int y1, const Colour& c) {
    x0 = std::clamp(x0, 0, image.width);
    x1 = std::clamp(x1, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, 0, image.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes per pixel, row by row. The cast comes first so that the whole product is
            // worked out in size_t and not in int.
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
            image.pixels[i] = c[0];
            image.pixels[i + 1] = c[1];
            image.pixels[i + 2] = c[2];
            image.pixels[i + 3] = 255;
        }
}

Colour KindColour(const DifficultyReport::Stage& stage) {
    // Tested before the kind, so a tutorial stage is green whatever its kind.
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

namespace {

// The plot area in pixels, x 90 to 1170 and y 100 to 520. Y grows downwards, so bars rise by
// subtracting from kBottom; the margins hold the title, legend and axis numbers.
constexpr int kLeft = 90;
constexpr int kRight = DifficultyPlot::kWidth - 30;
constexpr int kTop = 100;
constexpr int kBottom = DifficultyPlot::kHeight - 80;
constexpr Colour kText{30, 30, 30};
constexpr Colour kRestMark{40, 40, 40};

// Looks at the previous entry of the list, not at stage numbers, so the stages must come in
// playing order. The first one has no predecessor and is never marked.
bool IsRestStage(const std::vector<DifficultyReport::Stage>& stages, std::size_t i) {
    return i > 0 && stages[i - 1].kind == STAGE_CATEGORY::EPIC;
}

// A number with at most one decimal, as the axis shows it.
std::string AxisNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 10.0 ? "%.0f" : "%.1f", value);
    return text;
}

void DrawLegend(RgbaImage& image, int y) {
    struct Entry {
        Colour colour;
        const char* label;
    };
    const Entry entries[] = {
        {kTutorial, "tutorial (1-12)"}, {kDay, "day"}, {kSunset, "sunset"}, {kNight, "night"}};
    int x = kLeft;
    for (const Entry& e : entries) {
        Fill(image, x, y, x + 14, y + 13, e.colour);
        PlotText::Draw(image, x + 20, y, e.label, kText);
        // Steps past the swatch with its gap (20), the label, and 24 pixels of space. After the
        // loop x is where the rest mark's entry begins.
        x += 20 + PlotText::Width(e.label) + 24;
    }
    Fill(image, x + 4, y + 3, x + 10, y + 9, kRestMark);
    PlotText::Draw(image, x + 16, y, "rest (after a night)", kText);
}

}  // namespace

bool DifficultyPlot::Write(const std::vector<DifficultyReport::Stage>& stages,
                           const std::string& path) {
    RgbaImage image{kWidth, kHeight, std::vector<std::uint8_t>(kWidth * kHeight * 4, 255)};
    Fill(image, 0, 0, kWidth, kHeight, kBackground);
    // At least 1, so that an empty list does not divide by zero below; it gives a chart without
    // bars.
    const int count = std::max(static_cast<int>(stages.size()), 1);
    double highest = 0.0;
    for (const auto& s : stages) highest = std::max(highest, s.difficulty);
    // Guards the other division: when every difficulty is 0, all bars get height 0.
    if (highest <= 0.0) highest = 1.0;
    const double barWidth = static_cast<double>(kRight - kLeft) / count;

    PlotText::Draw(
        image, kLeft, 12,
        "Stage difficulty, stages 1-" + std::to_string(count) + ", person model (250 ms)", kText,
        2);
    DrawLegend(image, 48);
    PlotText::Draw(image, kLeft - 40, kTop - 22,
                   "difficulty: expected seconds to a clear x (1 + shots per floor) / 10", kText);

    // A horizontal grid line with its number for every fifth of the top, a vertical one every
    // ten stages.
    for (int k = 0; k <= 5; ++k) {
        // With 420 pixels of height the lines lie 84 apart: k = 1 gives y 436, k = 5 gives y 100.
        // For k = 0 only the number is drawn, as the axis covers that line.
        const int y = kBottom - (kBottom - kTop) * k / 5;
        if (k > 0) Fill(image, kLeft, y, kRight, y + 1, kGrid);
        const std::string number = AxisNumber(highest * k / 5.0);
        PlotText::Draw(image, kLeft - 10 - PlotText::Width(number), y - 6, number, kText);
    }
    for (int s = 10; s <= count; s += 10) {
        const int x = kLeft + static_cast<int>(barWidth * s);
        Fill(image, x, kTop, x + 1, kBottom, kGrid);
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
        // Both edges come from the exact width, so rounding does not add up over many bars. With
        // 100 stages a bar is 10.8 wide: the first covers 91 to 99, the second 101 to 110, leaving
        // a gap of 2.
        const int x0 = kLeft + static_cast<int>(barWidth * static_cast<double>(i)) + 1;
        const int x1 = kLeft + static_cast<int>(barWidth * static_cast<double>(i + 1)) - 1;
        const int h = static_cast<int>((kBottom - kTop) * stages[i].difficulty / highest);
        // With very many stages x1 can fall to x0 or below; the max keeps each bar at least one
        // pixel wide.
        Fill(image, x0, kBottom - h, std::max(x1, x0 + 1), kBottom, KindColour(stages[i]));
        if (IsRestStage(stages, i)) {
            const int mid = (x0 + std::max(x1, x0 + 1)) / 2;
            Fill(image, mid - 3, kBottom - h - 10, mid + 3, kBottom - h - 4, kRestMark);
        }
    }
    Fill(image, kLeft, kBottom, kRight, kBottom + 2, kAxis);
    Fill(image, kLeft - 2, kTop, kLeft, kBottom + 2, kAxis);
    // The stage numbers under the ticks: 1, then every ten.
    for (int s = 0; s <= count; s += 10) {
        // Stage 1 is labelled under the middle of its bar (1 - 0.5 bar widths), the tens under
        // their tick at the bar's right edge.
        const int stage = std::max(s, 1);
        const int x = kLeft + static_cast<int>(barWidth * (stage - 0.5));
        const int tick = kLeft + static_cast<int>(barWidth * s);
        if (s > 0) Fill(image, tick - 1, kBottom + 2, tick + 1, kBottom + 10, kAxis);
        const std::string number = std::to_string(s == 0 ? 1 : s);
        PlotText::Draw(image, (s == 0 ? x : tick) - PlotText::Width(number) / 2, kBottom + 14,
                       number, kText);
    }
    PlotText::Draw(image, (kLeft + kRight) / 2 - PlotText::Width("stage") / 2, kBottom + 36,
                   "stage", kText);
    return PngFile::Write(path, image);
}

}  // namespace sc
