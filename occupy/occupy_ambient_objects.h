#pragma once

#include "engine/core/component.h"
#include "engine/core/object_template.h"

namespace sc {

class GameObject;

// The wagons that cross the map on the road once the realm has people: the first 10 to 15 s
// after the scene opens, then one every 45 to 65 s, each driving from x = -60 to x = 250.
class OccupyAmbientObjects : public Component {
  public:
    static constexpr float kStartX = -60.0f;
    static constexpr float kEndX = 250.0f;
    static constexpr float kSpeed = 2.0f;

    void OnEnable() override;

    GameObject* CreateWagon();
    int WagonsMade() const { return m_iWagonsMade; }

    // Scene setting: a wagon whose body rocks and whose running gear bobs (`WagonChildren`).
    ObjectTemplate m_tmpl_wagon;

  private:
    Routine WagonCreator();
    Routine WagonMove(Handle<GameObject> wagon);

    int m_iWagonsMade = 0;
};

}  // namespace sc
