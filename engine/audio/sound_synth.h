#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_patch.h"

namespace sc {

// Turns sound patches into PCM at start-up, so the game ships no audio files.
class SoundSynth {
  public:
    static std::vector<float> Render(const SoundPatch& patch,
                                     int sampleRate = AudioClip::kDefaultSampleRate);
    static AudioClipPtr MakeClip(const std::string& name, const SoundPatch& patch,
                                 int sampleRate = AudioClip::kDefaultSampleRate);
    // The patch's length in seconds: its longest layer.
    static float Length(const SoundPatch& patch);
};

}  // namespace sc
