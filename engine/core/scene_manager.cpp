/*
 * Keeps the registered scene builders and the scenes made from them. LoadScene and
 * UnloadSceneAsync only queue a request; ProcessPending later carries it out through BuildScene
 * and DestroyScene and completes its operation. While a builder runs, `building_` steers new root
 * objects into its scene; otherwise they go to `active_`. The survive-loads scene sits in the same
 * list but is left out of name lookups and of unloading.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

namespace {
constexpr const char* kSurviveLoadsName = "DontDestroyOnLoad";
constexpr const char* kDefaultSceneName = "Default";
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

// A name registered again replaces its earlier definition, so names stay unique. Build positions
// are not checked: if two definitions share one, NameOfBuildIndex returns the one registered
// first.
void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
    std::erase_if(definitions_, [&](const Definition& d) { return d.name == name; });
    definitions_.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return FindDefinition(name) != nullptr;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
    for (const auto& d : definitions_)
        if (d.buildIndex == buildIndex) return d.name;
    return {};
}

// The pointer leads into `definitions_`, so it holds only until the next Register.
const SceneManager::Definition* SceneManager::FindDefinition(const std::string& name) const {
    for (const auto& d : definitions_)
        if (d.name == name) return &d;
    return nullptr;
}

// The name is checked here, so a bad one is logged at the call. The operation returned then is in
// no queue and stays not done; callers get a non-null pointer either way.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name,
                                                        LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!FindDefinition(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build",
                   name);
        return op;
    }
    pending_.push_back({Request::Kind::Load, name, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Scene with build index {} couldn't be loaded: no such build position",
                   buildIndex);
        return std::make_shared<AsyncOperation>();
    }
    return LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // Only loaded scenes are found, so a second request for the same scene ends in the warning
    // unless another loaded scene has that name.
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Warn("Unload of scene '{}' skipped: it is not loaded", name);
        return op;
    }
    scene->loaded_ = false;  // lookups stop seeing it at once; its objects go at frame end
    // The mode is a filler; ProcessPending does not read it for an unload.
    pending_.push_back({Request::Kind::Unload, name, LoadSceneMode::Additive, op});
    return op;
}

void SceneManager::SetActiveScene(Scene* scene) {
    // Null, or a scene already marked for unloading, leaves the active scene as it was.
    if (scene && scene->loaded_) active_ = scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s.get() != surviveLoads_ && s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s.get() != surviveLoads_ && s->loaded_) out.push_back(s.get());
    return out;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    if (surviveLoads_) out.push_back(surviveLoads_);
    for (const auto& s : scenes_)
        if (s.get() != surviveLoads_ && s->loaded_) out.push_back(s.get());
    return out;
}

Scene& SceneManager::SurviveLoadsScene() {
    if (!surviveLoads_) {
        // Scenes are held by unique_ptr, so inserting at the front moves the pointers and not the
        // scenes; `active_` and `building_` stay valid.
        scenes_.insert(scenes_.begin(), std::make_unique<Scene>(kSurviveLoadsName, -1));
        surviveLoads_ = scenes_.front().get();
    }
    return *surviveLoads_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.GetTransform().Root().GetGameObject();
    Scene& target = SurviveLoadsScene();
    // Without this a second call would move the root to the end of the list for nothing.
    if (root.scene_ == &target) return;
    // The old scene must forget the root, or DestroyScene would delete it along with that scene.
    if (root.scene_) std::erase(root.scene_->roots_, &root);
    root.scene_ = &target;
    target.roots_.push_back(&root);
}

// The scene being built comes first because `active_` still names the previous scene while a
// builder runs. With neither set, an empty default scene is made and becomes active, so a root
// object always has a scene to go to.
Scene& SceneManager::TargetScene() {
    if (building_) return *building_;
    if (active_) return *active_;
    scenes_.push_back(std::make_unique<Scene>(kDefaultSceneName, -1));
    active_ = scenes_.back().get();
    return *active_;
}

void SceneManager::BuildScene(const Definition& def, LoadSceneMode mode) {
    scenes_.push_back(std::make_unique<Scene>(def.name, def.buildIndex));
    Scene& scene = *scenes_.back();
    // Saved and put back so that a nested build returns to the outer scene as its target.
    Scene* previousBuilding = building_;
    building_ = &scene;
    {
        // The inner block ends the scope before `building_` is restored, so anything run by the
        // scope's end still targets this scene.
        BuildScope scope;
        def.builder(scene);
    }
    building_ = previousBuilding;
    // An additive load takes over as active only when there is no active scene. This comes before
    // sceneLoaded, so listeners already see the new active scene.
    if (mode == LoadSceneMode::Single || !active_) active_ = &scene;
    sceneLoaded.Invoke(scene);
}

void SceneManager::DestroyScene(Scene& scene) {
    scene.loaded_ = false;
    // A component going away may create objects (a token crediting its coins, a sound); they
    // land in this scene while it is still the target, so they go with it. Rounds are bounded
    // in case every round makes more: what is left then moves to the survive-loads scene
    // rather than keep pointing at a scene that is about to be freed.
    constexpr int kMaxRounds = 8;
    for (int round = 0; round < kMaxRounds && !scene.roots_.empty(); ++round) {
        // Copy: deleting a root edits the list.
        const std::vector<GameObject*> roots = scene.roots_;
        for (GameObject* root : roots) engine_.DestroyImmediate(root);
    }
    if (!scene.roots_.empty()) {
        Log::Error("Scene '{}': {} objects were still being made while it unloaded; kept",
                   scene.name_, scene.roots_.size());
        const std::vector<GameObject*> left = scene.roots_;
        for (GameObject* root : left) DontDestroyOnLoad(*root);
    }
    if (active_ == &scene) active_ = nullptr;
}

void SceneManager::ProcessPending() {
    // Runs before this frame's requests, so an unload queued below with a count of 1 is not
    // touched until the next call, where it drops to 0 and completes.
    for (auto it = finishing_.begin(); it != finishing_.end();) {
        if (--it->second > 0) {
            ++it;
            continue;
        }
        // The copy keeps the operation alive once its entry is erased, and the entry is gone
        // before listeners run.
        auto op = it->first;
        it = finishing_.erase(it);
        op->done_ = true;
        op->completed.Invoke();
    }

    // Requests made while these run (an Awake that loads another scene) wait for next frame.
    std::vector<Request> requests;
    requests.swap(pending_);
    for (auto& request : requests) {
        if (request.kind == Request::Kind::Unload) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) {
                // The unloaded check matters when the same name has been loaded again: only the
                // scene marked by the request may go.
                return s.get() != surviveLoads_ && s->name_ == request.name && !s->loaded_;
            });
            if (it == scenes_.end()) continue;
            DestroyScene(**it);
            scenes_.erase(it);
            finishing_.emplace_back(request.op, 1);
            continue;
        }
        const Definition* def = FindDefinition(request.name);
        if (!def) continue;
        if (request.mode == LoadSceneMode::Single) {
            // All the old scenes are emptied before any is freed, so each Scene object still
            // exists while the others' components go away.
            for (auto& s : scenes_)
                if (s.get() != surviveLoads_) DestroyScene(*s);
            std::erase_if(scenes_, [&](const auto& s) { return s.get() != surviveLoads_; });
            active_ = nullptr;
        }
        BuildScene(*def, request.mode);
        // A load completes in this same call, after sceneLoaded; an unload waits one more frame.
        request.op->done_ = true;
        request.op->completed.Invoke();
    }
    // When the active scene has gone, the earliest loaded one takes its place: with A, B and C
    // loaded and A unloaded, B becomes active. With none left it stays null until TargetScene or a
    // load sets it.
    if (!active_) {
        auto loaded = LoadedScenes();
        if (!loaded.empty()) active_ = loaded.front();
    }
}

}  // namespace sc
