#pragma once

namespace sc {

class AdOverlay;
class NativeDialogPanel;

// The canvases the services draw over the game: the rewarded-video stand-in and the native
// dialogs. Each is a scene root with its own canvas above every panel (the open drop-down
// list included), so that while shown it takes the pointer from everything under it.
namespace OverlayBuilders {
inline constexpr int kDialogSortingOrder = 32000;
inline constexpr int kAdSortingOrder = 32100;

// Both overlays as roots of the scene being built; opens its own build scope.
void BuildServicesOverlays();
AdOverlay& BuildAdOverlay();
NativeDialogPanel& BuildNativeDialogs();
}  // namespace OverlayBuilders

}  // namespace sc
