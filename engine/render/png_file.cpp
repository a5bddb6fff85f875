/*
 * Moves pictures between memory and disk as rows of four-byte pixels with no gaps, reporting
 * failure to the caller after logging it.
 */
#include "engine/render/png_file.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"

namespace sc {

bool PngFile::Write(const std::string& path, const RgbaImage& image) {
    // The buffer must hold exactly width * height * 4 bytes, 16 for a 2 by 2 picture, since stb
    // reads that many without being told its size.
    if (image.Empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("cannot write '{}': the picture is empty", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        Log::Error("cannot write the picture '{}'", path);
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::Read(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last 4 makes stb convert to RGBA whatever the file holds; channels gets the file's own
    // count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("cannot read the picture '{}': {}", path, stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace sc
