#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace sc {

class Component;
class GameObject;

// While one lives, component Awake/OnEnable calls wait until the outermost scope closes, so
// that a template or a scene builder can finish setting its objects up first.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Owns the objects, scenes, routines and systems of one run and steps them. There is one
// current engine; the Time, Random and object lookup functions read it.
class Engine {
  public:
    explicit Engine(std::uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame: fixed steps (FixedUpdate, physics, physics-step waits) -> Update -> frame
    // waits -> tweens -> LateUpdate -> deferred work (destroys, scene loads and unloads).
    void Tick(float realDelta);

    TimeState& GetTime() { return time_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    Random& GetRandom() { return random_; }

    template <typename T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) return *found;
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        const std::size_t slot = SystemSlot<T>();
        if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = owned.get();
        systems_.push_back(std::move(owned));
        return ref;
    }
    template <typename T>
    T* FindSystem() {
        const std::size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }

    // Marks the object (and everything under it) for destruction at the end of the frame, or
    // once `delay` scaled seconds have passed.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Deletes now; only for scene unloads and shutdown, never inside a frame's iteration.
    void DestroyImmediate(GameObject* object);

    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = ComponentType::As<T>(c); t && Counts(*c, includeInactive))
                out.push_back(t);
        return out;
    }
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* t = ComponentType::As<T>(c); t && Counts(*c, includeInactive)) return t;
        return nullptr;
    }
    // Every component of type T not yet destroyed, active or not, in creation order. Kept per
    // type and made again only after components were added or removed, so a caller each frame
    // (the renderer) scans nothing; the list lasts until the next such change.
    template <typename T>
    const std::vector<Component*>& ComponentsOfType() {
        TypeList& list = typeLists_[typeid(T)];
        if (list.version != componentsVersion_) {
            list.items.clear();
            for (Component* c : components_)
                if (c && Counts(*c, true) && ComponentType::As<T>(c)) list.items.push_back(c);
            list.version = componentsVersion_;
        }
        return list.items;
    }
    GameObject* Find(const std::string& name) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Heap allocations made on this thread during the last Tick (see AllocationCounter).
    std::uint64_t LastFrameAllocations() const { return lastFrameAllocations_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class BuildScope;
    friend class SceneManager;

    GameObject* NewObject(const std::string& name);
    void Register(Component& component, std::uint8_t phases);
    void Unregister(Component& component);
    void ContactListenerAdded(GameObject& object);
    // Each system type's place in systemSlots_, numbered when the program first asks for it:
    // systems are looked up many times a frame, without hashing their type's name.
    static std::size_t NewSystemSlot();
    template <typename T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NewSystemSlot();
        return slot;
    }
    void QueueAwake(Component& component);
    void FlushAwakes();
    void RunStarts();
    void RunFixedSteps();
    void RunPhase(int phase);
    void ProcessDelayedDestroys();
    void ProcessDestroys();
    void DeleteObject(GameObject& object);
    void CompactComponents();
    static bool Counts(const Component& c, bool includeInactive);
    static GameObject* FindIn(GameObject& object, const std::string& name);

    TimeState time_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemSlots_;  // by SystemSlot<T>(); null where not made
    std::unordered_map<std::uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // Per phase (fixed update, update, late update) the components that may override it, in
    // creation order; null where destroyed or found not to override it.
    std::array<std::vector<Component*>, 3> phaseLists_;
    struct TypeList {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<Component*> items;
    };
    std::unordered_map<std::type_index, TypeList> typeLists_;
    std::uint64_t componentsVersion_ = 0;  // grows with every component added or removed
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;  // kept between frames, so starting allocates nothing
    std::vector<Handle<Component>> awakeQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::pair<Handle<GameObject>, double>> delayedDestroys_;
    std::uint64_t lastObjectId_ = 0;
    std::uint64_t lastFrameAllocations_ = 0;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    SceneManager scenes_;  // last: its scenes' objects go before the rest of the engine
    bool shuttingDown_ = false;
};

// Shorthands for the current engine.
inline void Destroy(GameObject* object, float delay = 0.0f) {
    Engine::Current().Destroy(object, delay);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
inline SceneManager& Scenes() {
    return Engine::Current().Scenes();
}

}  // namespace sc
