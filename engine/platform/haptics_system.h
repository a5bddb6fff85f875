#pragma once

#include <memory>

#include "engine/core/engine_system.h"
#include "engine/platform/haptics.h"

namespace sc {

class RecordingHaptics;

// Holds the engine's haptics device: a RecordingHaptics until the app installs the device's.
class HapticsSystem : public EngineSystem {
  public:
    HapticsSystem();
    ~HapticsSystem() override;

    static Haptics& Current();

    Haptics& Device() { return *device_; }
    void SetDevice(std::unique_ptr<Haptics> device);
    // The device as a RecordingHaptics, or nullptr when another one is installed.
    RecordingHaptics* Recording();

  private:
    std::unique_ptr<Haptics> device_;
};

}  // namespace sc
