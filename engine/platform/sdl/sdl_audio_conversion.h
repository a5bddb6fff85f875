#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sc {

// Mono float samples turned into a device format (sample format, channels, rate), into a
// buffer of exactly the converted length. SDL converts in place and needs room for several
// times the source; a clip played at the device's own rate is converted slice by slice, so a
// long clip (the music) never holds more than its source and its result at once. A clip that
// must be resampled is converted whole: its resampler's filter runs across the whole clip.
class SdlAudioConversion {
  public:
    struct Target {
        std::uint16_t format = 0;
        int channels = 2;
        int rate = 44100;
    };
    struct Result {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };

    // False (and SDL's error set) when SDL cannot convert between the two formats.
    static bool Convert(const float* samples, std::size_t count, int sourceRate, Target target,
                        Result& out);

    // Source frames converted at a time when no resampling is needed.
    static constexpr std::size_t kSliceFrames = 16384;
};

}  // namespace sc
