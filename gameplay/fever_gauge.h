#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class Image;
class Player;
class Transform;

// The fever bar of the play screen: keeps its fill (`FeverGaugeChildren`) at the fever fuel every
// frame and shows the stage kind's badge beside it, each time the bar becomes active.
class FeverGauge : public Component {
  public:
    // Set on the play screen: the badge with the RARE and EPIC pictures (`StageBadgeChildren`).
    Transform* m_stageCategory = nullptr;
    Handle<Player> m_player;
    Image* m_innerImage = nullptr;

    void Awake() override;
    void OnEnable() override;
    void SetStageCategory();

  private:
    Routine FeverGaugeRoutine();
    void FindPlayer();
};

}  // namespace sc
