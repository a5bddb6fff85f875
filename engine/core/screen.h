#pragma once

namespace sc {

// The size of the drawable area in pixels. The window sets it; headless runs keep the
// portrait default so that cameras and the UI lay out as on a phone.
namespace Screen {
int Width();
int Height();
void SetSize(int width, int height);
float Aspect();
}  // namespace Screen

}  // namespace sc
