#pragma once

namespace sc {

// The level editor's preview plays a level through the master scene; its run controller tells
// the editor's canvas how the run ended, since the preview shows none of the game's panels.
namespace EditorPreview {
inline constexpr const char* kEditorCanvas = "MapToolCanvas";
// Argument: bool, true for a clear, false for a death.
inline constexpr const char* kRunEndedMessage = "PreviewRunEnded";
}  // namespace EditorPreview

}  // namespace sc
