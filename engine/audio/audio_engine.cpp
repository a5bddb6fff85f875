/*
 * Owns one audio backend at a time and passes it the frame's unscaled delta in BeginFrame. The
 * constructor installs a silent backend through SetBackend(nullptr), so backend_ is set before
 * other methods use it.
 */
#include "engine/audio/audio_engine.h"

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace sc {

AudioEngine::AudioEngine() {
    SetBackend(nullptr);
}

AudioEngine::~AudioEngine() = default;

AudioEngine& AudioEngine::Current() {
    return Engine::Current().GetSystem<AudioEngine>();
}

void AudioEngine::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) {
        // Recorded times read as the run's real time, however late sound was first used.
        auto silent = std::make_unique<SilentAudioBackend>();
        if (Engine::HasCurrent()) silent->SetClock(Engine::Current().GetTime().unscaledTime);
        backend = std::move(silent);
    }
    backend_ = std::move(backend);
    // Mute belongs to the engine, not to the device, so a newly installed backend has to be told
    // about it.
    if (muted_) backend_->SetMasterVolume(0.0f);
}

void AudioEngine::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMasterVolume(muted ? 0.0f : 1.0f);
}

SilentAudioBackend* AudioEngine::Silent() {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

void AudioEngine::BeginFrame() {
    backend_->Update(Time::UnscaledDelta());
}

}  // namespace sc
