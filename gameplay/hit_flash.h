#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sc {

class MeshRenderer;

// Lights a model up for a moment when it is struck: every mesh under the object takes the
// flash material, then gets its own back. Runs on real time, so the kill's slow motion does
// not stretch it.
class HitFlash : public Component {
  public:
    static constexpr const char* kDefaultMaterial = "hit_flash";

    // Editor-set on the template.
    std::string m_mat_flash = kDefaultMaterial;
    float m_fSeconds = 0.12f;

    void Flash();
    bool IsFlashing() const { return !m_saved.empty(); }

    void Awake() override;
    void OnDisable() override;

  private:
    Routine FlashRoutine(float fSeconds);
    void Restore();

    std::vector<std::pair<Handle<MeshRenderer>, std::string>> m_saved;
    std::vector<MeshRenderer*> m_meshes;
};

}  // namespace sc
