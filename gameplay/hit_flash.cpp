#include "gameplay/hit_flash.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/graphics/mesh_renderer.h"

namespace sc {

void HitFlash::Awake() {
    // Room for the model's meshes made with it, so that its one flash at death allocates
    // nothing.
    GetGameObject().AppendComponentsInChildren(m_meshes, true);
    m_saved.reserve(m_meshes.size());
}

void HitFlash::Flash() {
    // A second strike during the flash lengthens it; the materials saved first stay the ones
    // put back.
    // The lists keep their room and the names are moved, so a flash allocates nothing.
    if (m_saved.empty()) {
        m_meshes.clear();
        GetGameObject().AppendComponentsInChildren(m_meshes);
        for (MeshRenderer* mesh : m_meshes) {
            m_saved.emplace_back(Handle<MeshRenderer>(mesh), std::move(mesh->material));
            mesh->material = m_mat_flash;
        }
    }
    StopRoutine("FlashRoutine");
    StartRoutine("FlashRoutine", FlashRoutine(m_fSeconds));
}

Routine HitFlash::FlashRoutine(float fSeconds) {
    co_await WaitForSecondsRealtime(fSeconds);
    Restore();
}

void HitFlash::Restore() {
    for (auto& [mesh, material] : m_saved)
        if (MeshRenderer* m = mesh.Get(); m && m->material == m_mat_flash)
            m->material = std::move(material);
    m_saved.clear();
}

void HitFlash::OnDisable() {
    // The routine stops with the object; the model must not keep the flash.
    Restore();
}

}  // namespace sc
