/*
 * Stands in for a sound device by bookkeeping alone. Play puts a voice in a flat list and a record
 * in a log; Update moves the clock on, uses up the voices' remaining time and drops those that
 * have run out. Find gives null alike for an id that was stopped, ran out or was not handed out.
 * Calls that may raise an audible level report to Hear, which keeps the peak.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>

namespace sc {

namespace {
// Voices at once and plays recorded before either list grows: more than a stage makes.
constexpr std::size_t kVoiceRoom = 64;
constexpr std::size_t kRecordRoom = 2048;
}  // namespace

SilentAudioBackend::SilentAudioBackend() {
    voices_.reserve(kVoiceRoom);
    played_.reserve(kRecordRoom);
}

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) const {
    return const_cast<SilentAudioBackend*>(this)->Find(voice);
}

IAudioBackend::VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip,
                                                const VoiceParams& params) {
    if (!clip) return 0;
    // Counting before use makes the first id 1, which leaves 0 to mean no voice, as for a null
    // clip or a music record.
    const VoiceId id = ++lastVoice_;
    // The pitch floor makes a voice with zero or negative pitch run out too: a 1 s clip at pitch 0
    // lasts 100 s. The record below keeps the pitch as asked for.
    voices_.push_back(Voice{id, clip->Length(), params.volume, std::max(params.pitch, 0.01f),
                            params.loop, false});
    played_.push_back({clip->Name(), params.volume, params.pitch, params.loop, clock_, id});
    Hear(params.volume);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* v = Find(voice);
    if (!v) return;
    v->paused = paused;
    // SetVolume does not report a paused voice, so its current level is reported here.
    if (!paused) Hear(v->volume);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    if (!v->paused) Hear(volume);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : -1.0f;
}

void SilentAudioBackend::PlayMusic(const AudioClipPtr& clip, float volume, float /*fadeIn*/) {
    if (!clip) return;
    musicClip_ = clip->Name();
    musicVolume_ = volume;
    musicPlaying_ = true;
    played_.push_back({clip->Name(), volume, 1.0f, true, clock_, 0});
    Hear(volume);
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (musicPlaying_) Hear(volume);
}

void SilentAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    for (const Voice& v : voices_)
        if (!v.paused) Hear(v.volume);
    if (musicPlaying_) Hear(musicVolume_);
}

void SilentAudioBackend::Hear(float volume) {
    // A volume of 0.8 under a master of 0.5 counts as 0.4, and a product above 1 counts as 1.
    loudestHeard_ = std::max(loudestHeard_, std::clamp(volume * masterVolume_, 0.0f, 1.0f));
}

void SilentAudioBackend::StopMusic(float /*fadeOut*/) {
    musicPlaying_ = false;
}

void SilentAudioBackend::Update(float unscaledDelta) {
    clock_ += unscaledDelta;
    // At pitch 2 an update of 0.5 s uses up 1 s of the clip; a paused voice keeps its remaining
    // time.
    for (Voice& v : voices_)
        if (!v.paused && !v.loop) v.remaining -= static_cast<double>(unscaledDelta) * v.pitch;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.remaining <= 0.0; });
}

int SilentAudioBackend::CountPlayed(const std::string& clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const auto& r) { return r.clip == clip; }));
}

int SilentAudioBackend::ActiveVoiceCount() const {
    return static_cast<int>(voices_.size());
}

}  // namespace sc
