#pragma once

#include <optional>
#include <string>

#include "engine/render/rgba_image.h"

namespace sc {

// PNG files through stb.
class PngFile {
  public:
    // False, logged with the path, when the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image);
    // Empty, logged with the path, when the file is missing or not a picture.
    static std::optional<RgbaImage> Read(const std::string& path);
};

}  // namespace sc
