#pragma once

#include <glm/vec4.hpp>

namespace sc {

class AdOverlay;
class NativeDialogPanel;
class UISaveBanner;
class UIVideoWait;

// The canvases the services draw over the game: the wait for a rewarded video, the video
// stand-in and the native dialogs. Each is a scene root with its own canvas above every panel (the
// open drop-down list included), so that while shown it takes the pointer from everything under it.
namespace OverlayBuilders {
// Under the dialogs: an alert raised while a video is awaited must be readable.
inline constexpr int kVideoWaitSortingOrder = 31900;
inline constexpr int kDialogSortingOrder = 32000;
inline constexpr int kAdSortingOrder = 32100;
inline constexpr int kSaveBannerSortingOrder = 32200;
inline constexpr float kSaveBannerHeight = 46.0f;
inline constexpr float kSaveBannerPadding = 24.0f;
inline constexpr glm::vec4 kSaveBannerColor{0.55f, 0.08f, 0.06f, 0.92f};

// Both overlays as roots of the scene being built; opens its own build scope.
void BuildServicesOverlays();
AdOverlay& BuildAdOverlay();
// The shade and card shown while a rewarded video is fetched or played.
UIVideoWait& BuildVideoWait();
NativeDialogPanel& BuildNativeDialogs();
// The strip that says when progress is not being saved; hidden while it is.
UISaveBanner& BuildSaveBanner();
}  // namespace OverlayBuilders

}  // namespace sc
