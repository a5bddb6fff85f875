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
// A loop longer than this plays from its own samples (see StreamedLoop); the silent chunk
// its channel plays is this long.
constexpr std::size_t kStreamedLoopAboveFrames = 44100;
constexpr std::size_t kCarrierFrames = 4096;

// How SDL turns a float sample into 16 bits differs by its code path: rounded to nearest
// (x86's vector code) or cut toward zero (its plain C, as in the browser). A streamed loop
// converts as SDL would have converted the whole clip, so it asks SDL which one it is.
Sint16 RoundedS16(float sample) {
    return static_cast<Sint16>(std::lrintf(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

Sint16 TruncatedS16(float sample) {
    if (sample >= 1.0f) return 32767;
    if (sample <= -1.0f) return -32768;
    return static_cast<Sint16>(sample * 32767.0f);
}

using ToS16 = Sint16 (*)(float);

// The rule that reproduces SDL's conversion of a probe (loud enough to clip), or none.
ToS16 SdlRuleFor(int channels, int rate) {
    std::vector<float> probe(4096);
    for (std::size_t i = 0; i < probe.size(); ++i)
        probe[i] = 1.3f * std::sin(0.37f * static_cast<float>(i));
    SdlAudioConversion::Result converted;
    if (!SdlAudioConversion::Convert(probe.data(), probe.size(), rate,
                                     {AUDIO_S16SYS, channels, rate}, converted) ||
        converted.size != probe.size() * static_cast<std::size_t>(channels) * sizeof(Sint16))
        return nullptr;
    const auto* heard = reinterpret_cast<const Sint16*>(converted.bytes.get());
    for (ToS16 rule : {&RoundedS16, &TruncatedS16}) {
        bool same = true;
        for (std::size_t i = 0; i < probe.size() * static_cast<std::size_t>(channels) && same; ++i)
            same = heard[i] == rule(probe[i / static_cast<std::size_t>(channels)]);
        if (same) return rule;
    }
    return nullptr;
}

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

// A long loop at its own pitch (the music) is not converted whole: its channel plays a short
// silent chunk over and over, and this effect, which SDL_mixer runs on the chunk's samples
// before the channel's volume and fades, writes the loop's own samples there, converted as
// they are mixed. What is heard is what the converted clip would give; what is held is the
// clip alone. SDL_mixer removes the effect when the channel is halted.
struct SdlAudioBackend::StreamedLoop {
    AudioClipPtr clip;
    std::size_t position = 0;
    int channels = 2;
    ToS16 toS16 = &RoundedS16;

    static void Fill(int, void* stream, int bytes, void* self) {
        static_cast<StreamedLoop*>(self)->Write(static_cast<Sint16*>(stream), bytes);
    }

    void Write(Sint16* out, int bytes) {
        const std::vector<float>& samples = clip->Samples();
        const int frames = bytes / static_cast<int>(sizeof(Sint16)) / channels;
        for (int f = 0; f < frames; ++f) {
            const Sint16 value = toS16(samples[position]);
            for (int c = 0; c < channels; ++c) *out++ = value;
            if (++position == samples.size()) position = 0;
        }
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
    streams_ = std::vector<StreamedLoop>(static_cast<std::size_t>(channels_) + 1);
    if (deviceFormat_ == AUDIO_S16SYS && deviceChannels_ <= 2)
        toS16_ = SdlRuleFor(deviceChannels_, deviceRate_);
    if (toS16_) {
        carrier_ = std::make_unique<Converted>();
        carrier_->size = kCarrierFrames * static_cast<std::size_t>(deviceChannels_) * 2;
        carrier_->buffer.reset(new Uint8[carrier_->size]());
        carrier_->chunk =
            Mix_QuickLoad_RAW(carrier_->buffer.get(), static_cast<Uint32>(carrier_->size));
    }
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
    }
    cache_.clear();
    carrier_.reset();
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

// Finds the channel of a voice, or -1 for id 0, an unknown id or a voice that has ended. Ended
// voices keep their id in the table, hence the Mix_Playing check; it also counts paused channels,
// so a paused voice can still be resumed.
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
    const float pitch = std::max(params.pitch, 0.01f);
    const bool streamed = params.loop && pitch == 1.0f && Streams(*clip);
    Mix_Chunk* chunk = streamed ? carrier_->chunk : ChunkFor(clip, pitch);
    if (!chunk) return 0;
    const int channel = PickChannel();
    if (channel < 0) {
        Log::Warn("Sound '{}' not played: every channel holds a loop", clip->Name());
        return 0;
    }
    Mix_Volume(channel, ToMixVolume(params.volume * masterVolume_));
    if (!StartOn(channel, clip, chunk, streamed, -1, params.loop ? -1 : 0)) return 0;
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
        // The requested volume is kept without the master factor so SetMasterVolume() can rescale
        // it later: 0.8 under a master of 0.5 plays at 0.4, mixer level 51.
        channelVolume_[static_cast<std::size_t>(ch)] = volume;
        Mix_Volume(ch, ToMixVolume(volume * masterVolume_));
    }
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    return open_ && ChannelOf(voice) >= 0;
}

void SdlAudioBackend::PlayMusic(const AudioClipPtr& clip, float volume, float fadeInSeconds) {
    if (!open_ || !clip) return;
    const bool streamed = Streams(*clip);
    Mix_Chunk* chunk = streamed ? carrier_->chunk : ChunkFor(clip, 1.0f);
    if (!chunk) return;
    musicVolume_ = volume;
    Mix_HaltChannel(musicChannel_);
    Mix_Volume(musicChannel_, ToMixVolume(musicVolume_ * masterVolume_));
    const int ms = static_cast<int>(std::max(fadeInSeconds, 0.0f) * 1000.0f);
    StartOn(musicChannel_, clip, chunk, streamed, ms, -1);
}

bool SdlAudioBackend::Streams(const AudioClip& clip) const {
    // Made only for a 16-bit device of one or two channels (SDL copies mono into them) whose
    // conversion rule is known.
    return carrier_ && carrier_->chunk && clip.SampleRate() == deviceRate_ &&
           clip.Samples().size() > kStreamedLoopAboveFrames;
}

// Starts `chunk` on a free channel (fading in over `fadeMs` when positive); a streamed loop
// gets its effect first, from the loop's start.
bool SdlAudioBackend::StartOn(int channel, const AudioClipPtr& clip, Mix_Chunk* chunk,
                              bool streamed, int fadeMs, int loops) {
    StreamedLoop& stream = streams_[static_cast<std::size_t>(channel)];
    stream = {};
    if (streamed) {
        stream = {clip, 0, deviceChannels_, toS16_};
        if (Mix_RegisterEffect(channel, &StreamedLoop::Fill, nullptr, &stream) == 0) {
            Log::Warn("Sound '{}' cannot be streamed: {}", clip->Name(), Mix_GetError());
            stream = {};
            return false;
        }
    }
    const int result = fadeMs > 0 ? Mix_FadeInChannel(channel, chunk, loops, fadeMs)
                                  : Mix_PlayChannel(channel, chunk, loops);
    if (result < 0) {
        Log::Warn("Sound '{}' did not start: {}", clip->Name(), Mix_GetError());
        if (streamed) Mix_UnregisterAllEffects(channel);
        stream = {};
        return false;
    }
    return true;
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
    // Idle channels are rescaled too, which does no harm: Play() sets the level again before
    // starting a sound.
    for (int i = 0; i < channels_; ++i)
        Mix_Volume(i, ToMixVolume(channelVolume_[static_cast<std::size_t>(i)] * masterVolume_));
    Mix_Volume(musicChannel_, ToMixVolume(musicVolume_ * masterVolume_));
}

}  // namespace sc
