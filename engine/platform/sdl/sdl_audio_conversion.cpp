/*
 * Converts a clip of mono float samples with an SDL_AudioCVT. Convert lets SDL plan the
 * conversion, then hands that plan to one of two helpers, which run it in a work buffer of their
 * own and leave the bytes and their length in the Result. Clips that keep their rate go through in
 * slices; clips that are resampled, or need no change, go through whole.
 */
#include "engine/platform/sdl/sdl_audio_conversion.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace sc {

namespace {

bool ConvertWhole(SDL_AudioCVT& cvt, const float* samples, std::size_t count,
                  SdlAudioConversion::Result& out) {
    const std::size_t bytes = count * sizeof(float);
    // SDL converts in place and may grow the data on the way, so the buffer needs len_mult times
    // the source, even when the result ends up shorter.
    const std::size_t room = bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    std::unique_ptr<std::uint8_t[]> work(new std::uint8_t[room]);
    std::memcpy(work.get(), samples, bytes);
    cvt.buf = work.get();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
    const auto length = static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
    // A shorter result is copied into a buffer of its own length, so the spare room is freed on
    // return; one that fills the room is handed over without a copy.
    if (length < room) {
        out.bytes.reset(new std::uint8_t[length]);
        std::memcpy(out.bytes.get(), work.get(), length);
    } else {
        out.bytes = std::move(work);
    }
    out.size = length;
    return true;
}

// Format and channel conversion work sample by sample, so slices give what the whole gives.
bool ConvertInSlices(SDL_AudioCVT& cvt, const float* samples, std::size_t count,
                     std::size_t frameBytes, SdlAudioConversion::Result& out) {
    const std::size_t length = count * frameBytes;
    out.bytes.reset(new std::uint8_t[length]);
    out.size = length;
    const std::size_t sliceBytes = SdlAudioConversion::kSliceFrames * sizeof(float);
    const std::size_t room = sliceBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    std::unique_ptr<std::uint8_t[]> work(new std::uint8_t[room]);
    std::size_t written = 0;
    // With 20000 samples going to 4-byte frames, the slices are 16384 and 3616 samples, written as
    // 65536 and 14464 bytes, which fill the 80000 allocated.
    for (std::size_t first = 0; first < count; first += SdlAudioConversion::kSliceFrames) {
        const std::size_t frames = std::min(SdlAudioConversion::kSliceFrames, count - first);
        std::memcpy(work.get(), samples + first, frames * sizeof(float));
        cvt.buf = work.get();
        cvt.len = static_cast<int>(frames * sizeof(float));
        if (SDL_ConvertAudio(&cvt) != 0) return false;
        const auto converted = static_cast<std::size_t>(cvt.len_cvt);
        // The result was sized from frameBytes, so a longer slice could write past its end. SDL
        // reported success here, so the error text has to be set by hand.
        if (converted != frames * frameBytes) {
            SDL_SetError("a slice converted to %zu bytes, not %zu", converted, frames * frameBytes);
            return false;
        }
        std::memcpy(out.bytes.get() + written, work.get(), converted);
        written += converted;
    }
    return true;
}

}  // namespace

bool SdlAudioConversion::Convert(const float* samples, std::size_t count, int sourceRate,
                                 Target target, Result& out) {
    out = {};
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, sourceRate, target.format,
                          static_cast<Uint8>(target.channels), target.rate) < 0)
        return false;
    const std::size_t frameBytes =
        static_cast<std::size_t>(target.channels) * SDL_AUDIO_BITSIZE(target.format) / 8;
    // One source sample becomes one target frame only at equal rates, which is what makes the
    // result's size known beforehand: two 16-bit channels give 4 bytes a frame.
    if (cvt.needed && sourceRate == target.rate && frameBytes > 0)
        return ConvertInSlices(cvt, samples, count, frameBytes, out);
    return ConvertWhole(cvt, samples, count, out);
}

}  // namespace sc
