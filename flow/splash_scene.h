#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;

// The boot splash: fades the logo in from black, holds it, fades it out, then loads the scene
// at build position `nextBuildIndex` (the master scene's, set by the splash scene's builder) in
// place of the splash and lifts the black cover over it. Its object survives that load and
// destroys itself at the end.
class SplashScene : public Component {
  public:
    int nextBuildIndex = -1;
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
    // The splash waits in physics steps, so it measures them.
    static double Now();
};

}  // namespace sc
