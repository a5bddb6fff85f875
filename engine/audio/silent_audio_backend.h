#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace sc {

// Plays nothing, but keeps time like a device would (voices end after their clip's length at
// their pitch, loops never end) and records every request, for headless runs and tests.
class SilentAudioBackend : public IAudioBackend {
  public:
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        double time = 0.0;  // backend clock (real seconds) when it started
        VoiceId voice = 0;
    };

    SilentAudioBackend();

    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void PlayMusic(const AudioClipPtr& clip, float volume, float fadeInSeconds) override;
    void StopMusic(float fadeOutSeconds) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override { return musicPlaying_; }

    void SetMasterVolume(float volume) override;
    void Update(float unscaledDelta) override;

    const std::vector<PlayRecord>& Played() const { return played_; }
    int CountPlayed(const std::string& clip) const;
    int ActiveVoiceCount() const;
    // The volume a voice is playing at now; -1 when it is not playing.
    float VoiceVolume(VoiceId voice) const;
    const std::string& MusicClip() const { return musicClip_; }
    float MusicVolume() const { return musicVolume_; }
    float MasterVolume() const { return masterVolume_; }
    // The loudest a voice or the music has played at (its volume times the master volume)
    // since the start or the last ClearRecords: what a listener could have heard. A voice
    // counts as heard from the moment it starts, as a device may mix it before a later change.
    float LoudestHeard() const { return loudestHeard_; }
    double Clock() const { return clock_; }
    void SetClock(double seconds) { clock_ = seconds; }
    void ClearRecords() {
        played_.clear();
        loudestHeard_ = 0.0f;
    }

  private:
    void Hear(float volume);

    struct Voice {
        VoiceId id = 0;
        double remaining = 0.0;  // seconds of the clip left at pitch 1
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;

    // A flat list with room made up front: a sound played in play allocates nothing.
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    VoiceId lastVoice_ = 0;
    double clock_ = 0.0;
    std::string musicClip_;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
    float loudestHeard_ = 0.0f;
    bool musicPlaying_ = false;
};

}  // namespace sc
