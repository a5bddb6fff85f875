#pragma once

namespace sc {

class Selectable;

namespace UITapReach {
// Whether a tap at the centre of `button` would press it now: it is interactable and nothing
// (a dialog, the wait for a video, the video itself) lies over it. Keys that stand for a
// button ask this first, so they never reach what a finger could not.
bool TapWouldReach(const Selectable& button);
}  // namespace UITapReach

}  // namespace sc
