#pragma once

#include "engine/core/component.h"

namespace sc {

class Text;

// A stage label: shows the current stage number each time it becomes active, and again when
// "RefreshStage" is sent to the UI. In the level editor's preview the stored stage is not what
// plays: the label names the previewed level instead ("Preview: Stage_castle_01").
class UIStage : public Component {
  public:
    Text* m_textStage = nullptr;
    // Set in the scene: the "Stage" caption beside the number, and the preview's caption,
    // shown in their place while the editor previews a level.
    Text* m_textCaption = nullptr;
    Text* m_textPreview = nullptr;

    void Awake() override;
    void OnEnable() override;
    void RefreshStage();

  private:
    static bool InEditorPreview();
    void ShowPreviewCaption();
    void ShowStageLine(bool bShown);
};

}  // namespace sc
