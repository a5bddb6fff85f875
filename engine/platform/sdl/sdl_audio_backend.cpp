#include "engine/platform/sdl/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_audio_conversion.h"

namespace sc {

namespace {

// Every channel is mixed at half its level, so that SDL_mixer's own sum (which saturates at
// full scale) has 6 dB of room above a full-scale voice; the output stage below brings the
// level back and limits what overlapping voices add beyond the ceiling.
constexpr float kMixHeadroom = 0.5f;
constexpr float kOutputCeiling = 0.98f;
// How fast the output gain recovers after a peak was limited (about 150 ms to 1/e).
constexpr float kLimiterReleasePerFrame = 1.0f / (0.15f * 44100.0f);

}  // namespace

// The output stage, on SDL's audio thread: restores the level the channels were mixed down by
// and turns the gain down at once for a buffer that would pass the ceiling, recovering
// slowly, so that no sample ever reaches full scale.
struct SdlAudioBackend::OutputLimiter {
    float gain = 1.0f;
    int channels = 2;

    static void Process(void* self, Uint8* stream, int bytes) {
        static_cast<OutputLimiter*>(self)->Apply(reinterpret_cast<Sint16*>(stream),
                                                 bytes / static_cast<int>(sizeof(Sint16)));
    }

    void Apply(Sint16* samples, int count) {
        const float restore = 1.0f / kMixHeadroom / 32768.0f;
        float peak = 0.0f;
        for (int i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(static_cast<float>(samples[i]) * restore));
        // The whole buffer is known before it is heard: the gain is down before its peak.
        const float needed = peak > kOutputCeiling ? kOutputCeiling / peak : 1.0f;
        if (needed < gain) gain = needed;
        const int frames = count / std::max(channels, 1);
        for (int f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                Sint16& s = samples[f * channels + c];
                float v = static_cast<float>(s) * restore * gain;
                v = std::clamp(v, -kOutputCeiling, kOutputCeiling);
                s = static_cast<Sint16>(std::lround(v * 32767.0f));
            }
            if (gain < needed) gain = std::min(gain + kLimiterReleasePerFrame, needed);
        }
    }
};

// A clip in the device's format. Mix_QuickLoad_RAW does not copy, so the buffer must outlive
// the chunk: the chunk is freed first.
struct SdlAudioBackend::Converted {
    // Allocated without filling: the conversion writes every byte kept.
    std::unique_ptr<Uint8[]> buffer;
    std::size_t size = 0;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

SdlAudioBackend::SdlAudioBackend(int channels)
    : channels_(std::max(channels, 1)),
      musicChannel_(std::max(channels, 1)),
      limiter_(std::make_unique<OutputLimiter>()) {
    open_ = Open();
    if (!open_) return;
    if (deviceFormat_ == AUDIO_S16SYS) {
        limiter_->channels = deviceChannels_;
        Mix_SetPostMix(&OutputLimiter::Process, limiter_.get());
        headroom_ = kMixHeadroom;
    } else {
        Log::Warn("Sound device format {:#x} is not 16-bit; the output is not limited",
                  static_cast<unsigned>(deviceFormat_));
    }
    Mix_AllocateChannels(channels_ + 1);
    channelVoice_.assign(static_cast<std::size_t>(channels_), 0);
    channelVolume_.assign(static_cast<std::size_t>(channels_), 1.0f);
    channelStart_.assign(static_cast<std::size_t>(channels_), 0);
    channelLoops_.assign(static_cast<std::size_t>(channels_), false);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
    cache_.clear();
    if (open_) Mix_CloseAudio();
    if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Open() {
    auto initAudio = [this] {
        if (SDL_WasInit(SDL_INIT_AUDIO)) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        initedSubsystem_ = true;
        return true;
    };
    if (initAudio() && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        Log::Info("Sound device opened on driver '{}'", DriverName());
    } else {
        // No sound card: the dummy driver keeps the mixer (and its timing) working silently.
        Log::Warn("Sound device unavailable ({}); using the silent driver", SDL_GetError());
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedSubsystem_ = false;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!initAudio() || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::Error("Sound disabled: the mixer cannot open ({})", SDL_GetError());
            return false;
        }
    }
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    return true;
}

const char* SdlAudioBackend::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

std::size_t SdlAudioBackend::ConvertedBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, converted] : cache_) bytes += converted->size;
    return bytes;
}

int SdlAudioBackend::ToMixVolume(float volume) const {
    return static_cast<int>(
        std::lround(std::clamp(volume, 0.0f, 1.0f) * headroom_ * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip, float pitch) {
    std::uint32_t pitchBits = 0;
    std::memcpy(&pitchBits, &pitch, sizeof pitchBits);
    const std::uint64_t key = clip->Id() * 1000003u ^ pitchBits;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second->chunk;
    if (clip->Samples().empty()) return nullptr;

    // Pitch is played as a faster source rate, resampled to the device rate.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->SampleRate() * pitch)));
    Uint16 format = 0;
    int rate = 0, channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    SdlAudioConversion::Result result;
    if (!SdlAudioConversion::Convert(clip->Samples().data(), clip->Samples().size(), sourceRate,
                                     {format, channels, rate}, result)) {
        Log::Error("Sound '{}' cannot be converted: {}", clip->Name(), SDL_GetError());
        return nullptr;
    }
    auto converted = std::make_unique<Converted>();
    const auto length = static_cast<Uint32>(result.size);
    converted->buffer = std::move(result.bytes);
    converted->size = result.size;
    converted->chunk = Mix_QuickLoad_RAW(converted->buffer.get(), length);
    if (!converted->chunk) {
        Log::Error("Sound '{}' cannot be loaded: {}", clip->Name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = converted->chunk;
    cache_[key] = std::move(converted);
    return chunk;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice)
            return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
}

// A free channel, else the one of the oldest effect. A looping voice (the music of the lobby
// is one) never gives way to a burst of effects: it would never come back by itself.
int SdlAudioBackend::PickChannel() {
    int oldest = -1;
    for (int i = 0; i < channels_; ++i) {
        const auto c = static_cast<std::size_t>(i);
        if (!Mix_Playing(i)) return i;
        if (channelLoops_[c]) continue;
        if (oldest < 0 || channelStart_[c] < channelStart_[static_cast<std::size_t>(oldest)])
            oldest = i;
    }
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

IAudioBackend::VoiceId SdlAudioBackend::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!open_ || !clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip, std::max(params.pitch, 0.01f));
    if (!chunk) return 0;
    const int channel = PickChannel();
    if (channel < 0) {
        Log::Warn("Sound '{}' not played: every channel holds a loop", clip->Name());
        return 0;
    }
    Mix_Volume(channel, ToMixVolume(params.volume * masterVolume_));
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) < 0) {
        Log::Warn("Sound '{}' did not start: {}", clip->Name(), Mix_GetError());
        return 0;
    }
    const auto i = static_cast<std::size_t>(channel);
    channelVoice_[i] = ++lastVoice_;
    channelVolume_[i] = params.volume;
    channelStart_[i] = ++playCounter_;
    channelLoops_[i] = params.loop;
    return lastVoice_;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice_[static_cast<std::size_t>(ch)] = 0;
        channelLoops_[static_cast<std::size_t>(ch)] = false;
    }
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        if (paused)
            Mix_Pause(ch);
        else
            Mix_Resume(ch);
    }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        channelVolume_[static_cast<std::size_t>(ch)] = volume;
        Mix_Volume(ch, ToMixVolume(volume * masterVolume_));
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    return open_ && ChannelOf(voice) >= 0;
}

void SdlAudioBackend::PlayMusic(const AudioClipPtr& clip, float volume, float fadeInSeconds) {
    if (!open_ || !clip) return;
    Mix_Chunk* chunk = ChunkFor(clip, 1.0f);
    if (!chunk) return;
    musicVolume_ = volume;
    Mix_HaltChannel(musicChannel_);
    Mix_Volume(musicChannel_, ToMixVolume(musicVolume_ * masterVolume_));
    const int ms = static_cast<int>(std::max(fadeInSeconds, 0.0f) * 1000.0f);
    const int result = ms > 0 ? Mix_FadeInChannel(musicChannel_, chunk, -1, ms)
                              : Mix_PlayChannel(musicChannel_, chunk, -1);
    if (result < 0) Log::Warn("Music '{}' did not start: {}", clip->Name(), Mix_GetError());
}

void SdlAudioBackend::StopMusic(float fadeOutSeconds) {
    if (!open_) return;
    const int ms = static_cast<int>(std::max(fadeOutSeconds, 0.0f) * 1000.0f);
    if (ms > 0)
        Mix_FadeOutChannel(musicChannel_, ms);
    else
        Mix_HaltChannel(musicChannel_);
}

void SdlAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) Mix_Volume(musicChannel_, ToMixVolume(musicVolume_ * masterVolume_));
}

bool SdlAudioBackend::IsMusicPlaying() const {
    return open_ && Mix_Playing(musicChannel_);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int i = 0; i < channels_; ++i)
        Mix_Volume(i, ToMixVolume(channelVolume_[static_cast<std::size_t>(i)] * masterVolume_));
    Mix_Volume(musicChannel_, ToMixVolume(musicVolume_ * masterVolume_));
}

}  // namespace sc
