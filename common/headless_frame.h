#pragma once

namespace sc {

class Engine;

// The frame the headless tools step the game by: a 60 Hz display's, as the game runs on a
// phone. The simulated runs, the bots, the screenshot previews and the tests count in it.
namespace HeadlessFrame {
inline constexpr float kSeconds = 1.0f / 60.0f;

// Steps `engine` by whole frames for `seconds`, rounded to the nearest frame.
void StepFor(Engine& engine, float seconds);
}  // namespace HeadlessFrame

}  // namespace sc
