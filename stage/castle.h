#pragma once

#include "common/game_types.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class GameObject;

// One floor of the castle tower: what kind it is, where it stands and which ladder it carries.
class Castle : public Component {
  public:
    // Set in each floor template, never by the factory.
    CASTLE_CATEGORY m_castleCategory = CASTLE_CATEGORY::CASTLE;

    int Index() const { return m_iIdx; }
    void SetIndex(int iIdx) { m_iIdx = iIdx; }
    bool FaceLeft() const { return m_bFaceLeft; }
    void SetFaceLeft(bool bFaceLeft) { m_bFaceLeft = bFaceLeft; }
    GameObject* LadderObject() const { return m_ladderObject.Get(); }
    LADDER_CATEGORY LadderCategory() const { return m_ladderCategory; }
    // The factory when it builds the floor, the editor when it swaps the ladder.
    void SetLadder(GameObject* ladder, LADDER_CATEGORY ladderCategory) {
        m_ladderObject = ladder;
        m_ladderCategory = ladderCategory;
    }

  private:
    LADDER_CATEGORY m_ladderCategory = LADDER_CATEGORY::NORMAL;
    Handle<GameObject> m_ladderObject;
    int m_iIdx = 0;
    bool m_bFaceLeft = true;
};

}  // namespace sc
