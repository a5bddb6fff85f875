/*
 * Simulates a sound device with a clock and a table of voices. Play adds a voice and a record of
 * the request, Update moves the clock and removes voices that have run out, and presence in the
 * table is what counts as playing. Hear is called wherever something may become audible or change
 * its level, which keeps the loudest level up to date.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>

namespace sc {

IAudioBackend::VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip,
                                                const VoiceParams& params) {
    if (!clip) return 0;
    const VoiceId id = ++lastVoice_;
    // `remaining` is measured in seconds of the clip, so pitch is applied as it is used up in
    // Update and not here.
    voices_[id] =
        Voice{clip->Length(), params.volume, std::max(params.pitch, 0.01f), params.loop, false};
    // The record keeps the pitch as requested, while the voice above uses the one limited to 0.01
    // or more.
    played_.push_back({clip->Name(), params.volume, params.pitch, params.loop, clock_, id});
    Hear(params.volume);
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    // The volume may have been changed during the pause, when SetVolume does not count it as
    // heard.
    if (!paused) Hear(it->second.volume);
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (!it->second.paused) Hear(volume);
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

float SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

void SilentAudioBackend::PlayMusic(const AudioClipPtr& clip, float volume, float /*fadeIn*/) {
    if (!clip) return;
    musicClip_ = clip->Name();
    musicVolume_ = volume;
    musicPlaying_ = true;
    // Voice 0 marks the record as music, since Play numbers its voices from 1.
    played_.push_back({clip->Name(), volume, 1.0f, true, clock_, 0});
    Hear(volume);
}

void SilentAudioBackend::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (musicPlaying_) Hear(volume);
}

void SilentAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    for (const auto& [id, v] : voices_)
        if (!v.paused) Hear(v.volume);
    if (musicPlaying_) Hear(musicVolume_);
}

void SilentAudioBackend::Hear(float volume) {
    loudestHeard_ = std::max(loudestHeard_, std::clamp(volume * masterVolume_, 0.0f, 1.0f));
}

void SilentAudioBackend::StopMusic(float /*fadeOut*/) {
    musicPlaying_ = false;
}

void SilentAudioBackend::Update(float unscaledDelta) {
    clock_ += unscaledDelta;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A 2-second clip at pitch 2 uses up 2 seconds per real second and ends after 1.
        if (!v.paused && !v.loop) v.remaining -= static_cast<double>(unscaledDelta) * v.pitch;
        // erase returns the next iterator, so the loop header must not advance it as well.
        it = (!v.loop && v.remaining <= 0.0) ? voices_.erase(it) : std::next(it);
    }
}

int SilentAudioBackend::CountPlayed(const std::string& clip) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const auto& r) { return r.clip == clip; }));
}

int SilentAudioBackend::ActiveVoiceCount() const {
    return static_cast<int>(voices_.size());
}

}  // namespace sc
