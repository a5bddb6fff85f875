#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/render/rgba_image.h"

namespace sc {

// Plain ASCII text drawn into a picture with a built-in bitmap font, for the plots the
// headless commands write (they load no font library).
class PlotText {
  public:
    using Colour = std::array<std::uint8_t, 3>;
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 13;

    // The text's top left at (x, y), each font pixel `scale` pixels square; characters
    // outside printable ASCII leave a blank.
    static void Draw(RgbaImage& image, int x, int y, std::string_view text, const Colour& colour,
                     int scale = 1);
    static int Width(std::string_view text, int scale = 1);

  private:
    static void FillPixels(RgbaImage& image, int x, int y, int size, const Colour& colour);
};

}  // namespace sc
