#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_source.h"

namespace sc {

// Input made by a program, such as a bot that plays the game headless. Its callback runs once
// per frame, before the game reads input, and says what the player does now: hold or release
// the pointer, press keys. Only changes become events, so a bot may simply state what it
// wants every frame.
class ProgramInputSource : public InputSource {
  public:
    using Callback = std::function<void(ProgramInputSource& input, double unscaledTime)>;

    explicit ProgramInputSource(Callback callback) : callback_(std::move(callback)) {}

    // Inside the callback:
    void SetPointerHeld(bool held);
    void SetPointerHeld(bool held, glm::vec2 at);
    void MovePointer(glm::vec2 to);
    void SetKeyHeld(Key key, bool held);
    void Emit(const InputEvent& event) {
        if (pending_) pending_->push_back(event);
    }

    bool PointerHeld() const { return pointerHeld_; }

    void Poll(double unscaledTime, std::vector<InputEvent>& out) override;
    void Stop() { stopped_ = true; }
    bool Finished() const override { return stopped_; }

  private:
    Callback callback_;
    std::vector<InputEvent>* pending_ = nullptr;
    std::vector<Key> heldKeys_;
    bool pointerHeld_ = false;
    bool stopped_ = false;
};

}  // namespace sc
