#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class LevelDataMgr;
class MapToolUI;

// The editor's enemy entry. Child 1 is its label; its buttons call SetEnemyContent with
// "setPattern" (open the fire pattern panel) or "delete" (remove the enemy).
class MapToolEnemyContent : public Component {
  public:
    LevelDataMgr* m_lvlDataMgr = nullptr;
    Handle<MapToolUI> m_mapToolUI;

    void Start() override;
    void SetEnemyContent(const std::string& buttonID);
};

}  // namespace sc
