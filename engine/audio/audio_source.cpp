/*
 * Drives backend voices for one component: voice_ holds the clip's voice and oneShots_ the
 * overlapping ones, both as plain ids that the backend may finish on its own. Volume, mute and
 * pause are pushed to those voices as they change. Finished one-shots are pruned when the list is
 * next used for volume, playback or a query. Backend access goes through a helper that returns
 * null when no engine is current, and the methods then leave the device alone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_engine.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sc {

namespace {

IAudioBackend* Backend() {
    return Engine::HasCurrent() ? &AudioEngine::Current().Backend() : nullptr;
}

}  // namespace

float AudioSource::EffectiveVolume(float scale) const {
    // The clamp comes after scaling, so a one-shot may be louder than the source: volume 0.3 with
    // scale 2 plays at 0.6, while 0.8 with scale 2 stops at 1.
    return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    // Takes effect on voices started afterwards; those already playing keep their rate. The floor
    // keeps the rate above zero.
    pitch_ = std::max(pitch, 0.01f);
}

void AudioSource::ApplyVolume() {
    IAudioBackend* backend = Backend();
    if (!backend) return;
    if (voice_) backend->SetVolume(voice_, EffectiveVolume(1.0f));
    PruneOneShots();
    for (const auto& shot : oneShots_) backend->SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::PruneOneShots() const {
    IAudioBackend* backend = Backend();
    if (!backend) return oneShots_.clear();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend->IsPlaying(s.voice); });
}

void AudioSource::Play() {
    IAudioBackend* backend = Backend();
    if (!backend) return;
    if (!clip_) {
        Log::Warn("AudioSource on '{}' has no clip to play", Name());
        return;
    }
    // Without this the old voice would play on with no id left to stop it by.
    if (voice_) backend->Stop(voice_);
    paused_ = false;
    // The backend may return 0 when it cannot play, which the rest of the class reads as having no
    // voice.
    voice_ = backend->Play(clip_, {EffectiveVolume(1.0f), pitch_, loop_});
}

void AudioSource::Stop() {
    IAudioBackend* backend = Backend();
    paused_ = false;
    if (!backend) return;
    if (voice_) backend->Stop(voice_);
    voice_ = 0;
    for (const auto& shot : oneShots_) backend->Stop(shot.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    IAudioBackend* backend = Backend();
    if (!backend || paused_) return;
    paused_ = true;
    if (voice_) backend->SetPaused(voice_, true);
    for (const auto& shot : oneShots_) backend->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    IAudioBackend* backend = Backend();
    if (!backend || !paused_) return;
    paused_ = false;
    if (voice_) backend->SetPaused(voice_, false);
    for (const auto& shot : oneShots_) backend->SetPaused(shot.voice, false);
}

bool AudioSource::IsPlaying() const {
    IAudioBackend* backend = Backend();
    if (!backend || paused_) return false;
    // voice_ may name a voice that has already ended. That is harmless to ask about because ids
    // are not reused.
    if (voice_ && backend->IsPlaying(voice_)) return true;
    PruneOneShots();
    return !oneShots_.empty();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    IAudioBackend* backend = Backend();
    if (!backend) return;
    if (!clip) {
        Log::Warn("AudioSource on '{}' was asked to play a missing clip", Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warn("AudioSource on '{}' is disabled; '{}' not played", Name(), clip->Name());
        return;
    }
    PruneOneShots();
    const float scale = std::max(volumeScale, 0.0f);
    // Only a voice that really started is remembered, with its own scale so later volume changes
    // keep its loudness relative to the source.
    if (auto voice = backend->Play(clip, {EffectiveVolume(scale), pitch_, false}))
        oneShots_.push_back({voice, scale});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace sc
