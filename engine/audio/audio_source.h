#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace sc {

// Plays clips from an object. Play/Stop/Pause drive its own clip (one voice; Play restarts
// it); PlayOneShot starts extra voices that overlap each other and the clip and cannot be
// stopped one by one. Volume and mute apply at once to every voice of the source, so a
// volume tween fades what is playing. Disabling or destroying the source stops its voices.
class AudioSource : public Component {
  public:
    bool playOnAwake = false;  // plays the clip whenever the source becomes enabled

    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);

    void Play();
    void Stop();  // the clip and every one-shot
    void Pause();
    void UnPause();
    bool IsPaused() const { return paused_; }
    // The clip or a one-shot is playing.
    bool IsPlaying() const;
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        IAudioBackend::VoiceId voice;
        float scale;
    };
    float EffectiveVolume(float scale) const;
    void ApplyVolume();
    void PruneOneShots() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    IAudioBackend::VoiceId voice_ = 0;
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace sc
