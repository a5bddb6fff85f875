#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

namespace sc {

class SilentAudioBackend;

// The engine's sound device: owns the backend (silent until the app installs a real one) and
// advances it once per frame with real time, so sound ignores the game's time scale.
class AudioEngine : public EngineSystem {
  public:
    AudioEngine();
    ~AudioEngine() override;

    static AudioEngine& Current();

    IAudioBackend& Backend() { return *backend_; }
    // Replaces the backend; voices of the old one are gone.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // The backend as a SilentAudioBackend, or nullptr when another one is installed.
    SilentAudioBackend* Silent();
    // Silences every voice and the music at the device, whatever their sources ask for; they
    // keep playing, so unmuting goes on where they are. Kept across a change of backend.
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    void BeginFrame() override;

  private:
    std::unique_ptr<IAudioBackend> backend_;
    bool muted_ = false;
};

}  // namespace sc
