#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace sc {

class Engine;
class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The progress of a scene load or unload that finishes on a later frame.
class AsyncOperation {
  public:
    bool IsDone() const { return done_; }
    Event<> completed;

  private:
    friend class SceneManager;
    bool done_ = false;
};

// Scenes are built by functions registered under a name and a build position. Loads and
// unloads are requested at any time and take effect in the engine's deferred step at the end
// of the frame; an unload's operation completes one frame after its objects are gone.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void Register(const std::string& name, int buildIndex, Builder builder);
    bool IsRegistered(const std::string& name) const;
    std::string NameOfBuildIndex(int buildIndex) const;

    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadScene(int buildIndex,
                                              LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const { return active_; }
    void SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const std::string& name) const;
    // Loaded scenes in load order; the survive-loads scene is not among them.
    std::vector<Scene*> LoadedScenes() const;
    int SceneCount() const { return static_cast<int>(LoadedScenes().size()); }
    // The loaded scenes and, first, the survive-loads scene: where lookups search.
    std::vector<Scene*> AllScenes() const;
    // Visits the same scenes in the same order without building a list; stops at a true.
    template <typename Visit>
    void ForEachScene(Visit visit) const {
        if (surviveLoads_ && visit(*surviveLoads_)) return;
        for (const auto& s : scenes_)
            if (s.get() != surviveLoads_ && s->IsLoaded() && visit(*s)) return;
    }
    Scene& SurviveLoadsScene();
    // Moves a root object (or the root above it) into the scene that survives loads.
    void DontDestroyOnLoad(GameObject& object);
    // The scene new root objects go to: the one being built, else the active scene.
    Scene& TargetScene();

    // Runs the requested loads and unloads. Called by the engine at the end of the frame.
    void ProcessPending();
    Event<Scene&> sceneLoaded;

  private:
    struct Definition {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };

    const Definition* FindDefinition(const std::string& name) const;
    void BuildScene(const Definition& def, LoadSceneMode mode);
    void DestroyScene(Scene& scene);

    Engine& engine_;
    std::vector<Definition> definitions_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // load order; survive-loads scene first
    Scene* surviveLoads_ = nullptr;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<Request> pending_;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, int>> finishing_;  // op, frames left
};

}  // namespace sc
