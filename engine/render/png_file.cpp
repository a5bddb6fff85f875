/*
 * Converts between RGBA pictures in memory and image files, four bytes a pixel both ways. Write
 * checks the picture, encodes it to a string and hands that to FileWriter; Read decodes through
 * stb and copies the result into an RgbaImage. Failures are logged here, so callers need only test
 * the result.
 */
#include "engine/render/png_file.h"

#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/platform/file_writer.h"

namespace sc {

bool PngFile::Write(const std::string& path, const RgbaImage& image) {
    // stb gets a bare pointer and reads width * height * 4 bytes, so the vector must hold exactly
    // that: 24 for a 2x3 picture.
    if (image.Empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        Log::Error("cannot write '{}': the picture is empty", path);
        return false;
    }
    // Encoded in memory, so that a write that fails (a full disk, a folder in the file's
    // place) is seen: stb's own file writer does not report it.
    std::string encoded;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        Log::Error("cannot write the picture '{}': it could not be encoded", path);
        return false;
    }
    const std::string problem = FileWriter::Write(path, encoded);
    // FileWriter reports success as an empty string.
    if (!problem.empty()) {
        Log::Error("cannot write the picture '{}': {}", path, problem);
        return false;
    }
    return true;
}

std::optional<RgbaImage> PngFile::Read(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the size below uses 4
    // and not `channels`.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("cannot read the picture '{}': {}", path, stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = w;
    image.height = h;
    // The pixels are copied because stb owns its buffer, which must go back through
    // stbi_image_free.
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace sc
