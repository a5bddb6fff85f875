/*
 * Looks up scene roots by name among the scenes loaded at the moment of the call, and draws random
 * values from the shared generator. Nothing is cached here, so a lookup reflects the current
 * scenes, and a null result means the scene or object was not found. The master lookups build on
 * one another: finding a child first finds the root, which logs an error when it is absent.
 */
#include "common/tolvek_utils.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/scene_names.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"

namespace sc {

namespace {
constexpr const char* kMasterRootName = "Root";
}  // namespace

bool TolvekUtils::IsSceneLoaded(const std::string& strSceneName) {
    return Scenes().GetSceneByName(strSceneName) != nullptr;
}

Transform* TolvekUtils::GetLevelSceneRoot() {
    // Asked during play (every stage event): walks the scenes without building a list. The
    // scene that survives loads is walked too, but never bears the level's name.
    Transform* root = nullptr;
    Scenes().ForEachScene([&root](Scene& scene) {
        // The root count is tested before front() is taken, since an empty list has no first
        // element; a level scene without roots is passed over like any other scene.
        if (scene.Name() != SceneNames::kLevel || scene.RootCount() == 0) return false;
        root = &scene.GetRootGameObjects().front()->GetTransform();
        return true;
    });
    return root;
}

Transform* TolvekUtils::GetMasterRoot() {
    if (Scene* master = Scenes().GetSceneByName(SceneNames::kMaster))
        for (GameObject* root : master->GetRootGameObjects())
            if (root->Name() == kMasterRootName) return &root->GetTransform();
    Log::Error("Can't Find Master Root!");
    return nullptr;
}

Transform* TolvekUtils::FindMasterObject(const std::string& strObjName) {
    Transform* root = GetMasterRoot();
    if (!root) return nullptr;
    for (Transform* child : root->Children())
        if (child->GetGameObject().Name() == strObjName) return child;
    return nullptr;
}

std::vector<int> TolvekUtils::GetRandomInt(int length, int min, int max) {
    std::vector<int> values;
    if (length <= 0) return values;
    // Widened before subtracting, because max - min can overflow int: from -2000000000 to
    // 2000000000 the width is 4000000000.
    const long long available = static_cast<long long>(max) - min;
    if (available < length) {
        Log::Error("GetRandomInt: {} distinct values asked from [{}, {}), which holds only {}",
                   length, min, max, available < 0 ? 0 : available);
        // The redraw loop below can end only while an unused value is left, so the count is cut to
        // the width of the range: 4 values asked from [3, 5) become 2, and a reversed range gives
        // none.
        length = static_cast<int>(available < 0 ? 0 : available);
    }
    Random& random = Random::Shared();
    values.reserve(static_cast<std::size_t>(length));
    while (static_cast<int>(values.size()) < length) {
        int v;
        do {
            v = random.Range(min, max);
        } while (std::find(values.begin(), values.end(), v) != values.end());
        values.push_back(v);
    }
    return values;
}

glm::vec3 TolvekUtils::RandomNormalVector() {
    Random& random = Random::Shared();
    const float x = random.Range(0.0f, 1.0f);
    const float y = random.Range(0.0f, 1.0f);
    const float z = random.Range(0.0f, 1.0f);
    const glm::vec3 v(x, y, z);
    const float length = glm::length(v);
    // All three draws at zero cannot be normalized; any unit vector is as good.
    return length > 1e-6f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace sc
