/*
 * Keeps a haptics device installed from construction on: a null passed to SetDevice puts a new
 * RecordingHaptics in place, so Device can dereference the pointer without a check.
 */
#include "engine/platform/haptics_system.h"

#include "engine/core/engine.h"
#include "engine/platform/recording_haptics.h"

namespace sc {

HapticsSystem::HapticsSystem() : device_(std::make_unique<RecordingHaptics>()) {}

HapticsSystem::~HapticsSystem() = default;

Haptics& HapticsSystem::Current() {
    return Engine::Current().GetSystem<HapticsSystem>().Device();
}

void HapticsSystem::SetDevice(std::unique_ptr<Haptics> device) {
    device_ = device ? std::move(device) : std::make_unique<RecordingHaptics>();
}

RecordingHaptics* HapticsSystem::Recording() {
    return dynamic_cast<RecordingHaptics*>(device_.get());
}

}  // namespace sc
