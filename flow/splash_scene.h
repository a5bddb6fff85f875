#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;

// The boot splash: fades the logo in from black, holds it, fades it out, then loads the scene
// at build position `nextBuildIndex` (the master scene's, set by the splash scene's builder) in
// place of the splash and lifts the black cover over it. Its object survives that load and
// destroys itself at the end. While the logo shows it does the next scene's slow work ahead, a
// slice a frame, so that scene's build does not freeze a frame after the splash.
class SplashScene : public Component {
  public:
    int nextBuildIndex = -1;
    // One slice of that work; true while there is more (it is let go after its last slice).
    // Unset: nothing is done ahead.
    std::function<bool()> prepareStep;
    Handle<Image> black;
    Handle<Image> logo;
    float fadeInDuration = 0.4f;
    float showLogoDuration = 2.0f;
    // The logo's fade to black, and later the fade of the black cover.
    float fadeOutDuration = 0.4f;

    void Start() override;

  private:
    Routine SplashRoutine();
    void SetLogoGrey(float fGrey);
    // Runs one slice of the work ahead, at most one a frame.
    void PrepareNextScene();
    // The splash waits in physics steps, so it measures them.
    static double Now();

    std::int64_t preparedFrame_ = -1;
};

}  // namespace sc
