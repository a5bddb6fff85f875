/*
 * Holds what SceneManager, GameObject and Engine need to know of a scene; as friends they edit it
 * directly, while other code reads it through the getters.
 */
#pragma once

#include <string>
#include <vector>

namespace sc {

class GameObject;

// One loaded scene: its name, build position and root objects in order.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Engine;

    std::string name_;
    int buildIndex_;
    // Plain pointers: freeing a Scene does not delete its roots, so SceneManager empties this list
    // first.
    std::vector<GameObject*> roots_;
    // Cleared as soon as an unload is requested, while the objects still exist.
    bool loaded_ = true;
};

}  // namespace sc
