#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sc {

// The developer panel "DebugPanel": plays chosen levels, unlocks every skin, jumps to a stage
// and sets the coins.
class UIDebugPanel : public Component {
  public:
    std::vector<std::string> m_listStage;
    int m_iStage = 1;
    int m_iCoin = 0;

    void ReloadScene();
    void GetAllSkins();
    void SetStage();
    void FetchAllNormalStages();
    void SetCoin();

    static std::vector<std::string> NormalStageNames(int iCount);

  private:
    static void ReloadLevelScene();
    static void UseCustomStages(const std::vector<std::string>& stages);
};

}  // namespace sc
