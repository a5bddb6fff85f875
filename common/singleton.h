#pragma once

#include <mutex>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace sc {

// The readable name of a type without its namespace ("SoundManager"), the name a singleton's
// object gets when it has to be created.
std::string SingletonObjectName(const char* mangledTypeName);

// Base of the managers that exist once. `getInstance` finds the component among the loaded
// scene objects, or creates an object named after the type to hold one. Types that keep the
// generic creation step survive scene loads; a duplicate brought by a newly loaded scene
// destroys its own object so that the older instance stays.
template <typename T>
class Singleton : public Component {
  public:
    static T* getInstance();
    // The instance when one exists, never creating one: for "if it still exists" during a
    // teardown, where getInstance would bring a fresh manager into a scene being unloaded.
    static T* FindInstance();

    // Set when the application quits: from then on no instance is created again.
    inline static bool appIsClosing = false;

  protected:
    void Awake() override { GenericCreationStep(); }
    // Returns false when this component was a duplicate and destroyed its object.
    bool GenericCreationStep();

  private:
    static void SubscribeQuitStep();

    inline static Handle<T> _instance;
    inline static std::recursive_mutex _syncobj;
};

template <typename T>
T* Singleton<T>::getInstance() {
    if (appIsClosing) return nullptr;
    std::lock_guard lock(_syncobj);
    SubscribeQuitStep();
    if (T* cached = _instance.Get(); cached && !cached->GetGameObject().IsDestroyed())
        return cached;
    Engine& engine = Engine::Current();
    T* found = engine.FindObjectOfType<T>();
    if (!found) {
        const std::string name = SingletonObjectName(typeid(T).name());
        GameObject* holder = engine.Find(name);
        if (!holder) holder = GameObject::Create(name);
        found = &holder->AddComponent<T>();
    }
    _instance = Handle<T>(found);
    return found;
}

template <typename T>
T* Singleton<T>::FindInstance() {
    std::lock_guard lock(_syncobj);
    if (T* cached = _instance.Get(); cached && !cached->GetGameObject().IsDestroyed())
        return cached;
    if (!Engine::HasCurrent()) return nullptr;
    T* found = Engine::Current().FindObjectOfType<T>();
    if (found) _instance = Handle<T>(found);
    return found;
}

template <typename T>
bool Singleton<T>::GenericCreationStep() {
    SubscribeQuitStep();
    if (Engine::Current().FindObjectsOfType<T>().size() >= 2) {
        Destroy(&GetGameObject());
        return false;
    }
    Scenes().DontDestroyOnLoad(GetGameObject());
    return true;
}

template <typename T>
void Singleton<T>::SubscribeQuitStep() {
    static const bool subscribed = [] {
        Application::Quitting().Subscribe([] { appIsClosing = true; });
        return true;
    }();
    (void)subscribed;
}

}  // namespace sc
