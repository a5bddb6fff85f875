#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace sc {

// Sound on SDL2_mixer. Effects play on mixer channels (one voice per channel, the oldest
// voice gives way when all are busy); music plays on a reserved channel with fades. When no
// sound device opens, it falls back to SDL's dummy driver, so the game still runs and keeps
// time. Clips are converted to the device format once and cached; the converted buffers live
// until their chunks are freed. A long loop at its own pitch (the music) is converted as it
// plays instead, so that it is held once, not twice. A looping voice keeps its channel against any
// burst of effects, and the output is limited below full scale, however many voices overlap.
class SdlAudioBackend : public IAudioBackend {
  public:
    explicit SdlAudioBackend(int channels = 24);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool IsOpen() const { return open_; }
    // Which SDL audio driver is in use ("alsa", "pulseaudio", "dummy", ...).
    const char* DriverName() const;
    // The memory the clips converted so far hold.
    std::size_t ConvertedBytes() const;

    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void PlayMusic(const AudioClipPtr& clip, float volume, float fadeInSeconds) override;
    void StopMusic(float fadeOutSeconds) override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;

    void SetMasterVolume(float volume) override;

  private:
    struct Converted;
    struct OutputLimiter;
    struct StreamedLoop;
    bool Open();
    bool Streams(const AudioClip& clip) const;
    bool StartOn(int channel, const AudioClipPtr& clip, Mix_Chunk* chunk, bool streamed, int fadeMs,
                 int loops);
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch);
    int ChannelOf(VoiceId voice) const;
    int PickChannel();
    int ToMixVolume(float volume) const;

    bool open_ = false;
    bool initedSubsystem_ = false;
    int channels_;
    int musicChannel_;
    int deviceRate_ = 44100;
    int deviceChannels_ = 2;
    std::uint16_t deviceFormat_ = 0;
    float headroom_ = 1.0f;
    float masterVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    VoiceId lastVoice_ = 0;
    std::vector<VoiceId> channelVoice_;        // voice on each effect channel
    std::vector<float> channelVolume_;         // its requested volume
    std::vector<std::uint64_t> channelStart_;  // play order, to pick the oldest
    std::vector<bool> channelLoops_;           // its voice loops: never taken for another
    std::uint64_t playCounter_ = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Converted>> cache_;
    std::unique_ptr<Converted> carrier_;  // the silent chunk a streamed loop's channel plays
    std::vector<StreamedLoop> streams_;   // one a channel, the music's last
    // SDL's rule from a float sample to 16 bits, as the backend found it; none: no streaming.
    std::int16_t (*toS16_)(float) = nullptr;
    std::unique_ptr<OutputLimiter> limiter_;
};

}  // namespace sc
