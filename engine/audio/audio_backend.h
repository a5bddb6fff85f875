#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace sc {

// The device side of sound: voices playing clips, and one music track. Voice ids are never
// reused; a finished or stopped voice simply reports not playing.
class IAudioBackend {
  public:
    using VoiceId = std::uint64_t;
    struct VoiceParams {
        float volume = 1.0f;  // 0..1, already including mute and one-shot scale
        float pitch = 1.0f;   // playback rate
        bool loop = false;
    };

    virtual ~IAudioBackend() = default;

    // 0 when the clip cannot be played (no free channel, no device).
    virtual VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // A looping track on its own channel, faded in and out over the given seconds.
    virtual void PlayMusic(const AudioClipPtr& clip, float volume, float fadeInSeconds) = 0;
    virtual void StopMusic(float fadeOutSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool IsMusicPlaying() const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    // Called once per frame with the real time that passed.
    virtual void Update(float /*unscaledDelta*/) {}
};

}  // namespace sc
