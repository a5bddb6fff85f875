#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/object_template.h"

namespace sc {

class Component;
class GameObject;
class Scene;
class Transform;

// Reuses object trees instead of building and destroying them. Game code calls the static
// functions, which act on the current engine's pool.
//
// Spawn hands out a parked instance of the template (or builds one inside a BuildScope). On
// reuse the pool renews the lifetime of every object and component in the tree, so handles
// taken during the earlier use expire (and tweens linked to it die); sets the parent, the world
// position and rotation, and the local scale the tree was built with; activates the root; then
// calls OnSpawn on every component in the tree. Everything else (tags, fields, velocities,
// children moved in or out) is the components' own to reset in OnSpawn.
//
// Despawn calls OnDespawn on every component in the tree and deactivates the root at once; the
// tree is moved under the pool's container object (one "ObjectPool" root per scene) at the end
// of the frame, so despawning while walking a parent's children is safe. Despawning twice is
// logged and harmless; despawning an object that no pool handed out destroys it.
class ObjectPool : public EngineSystem {
  public:
    static GameObject* Spawn(const ObjectTemplate& tmpl,
                             const glm::vec3& position = glm::vec3(0.0f),
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                             Transform* parent = nullptr);
    static void Despawn(GameObject* object);
    // Builds instances of the template until `count` of them exist (parked or handed out) and
    // parks them unwoken (their Awake and OnEnable run at their first spawn, as a fresh
    // build's would): for loading, so that play hands out what was made then.
    static void Prepare(const ObjectTemplate& tmpl, std::size_t count);
    // Builds and parks `count` more of them, however many there are.
    static void PrepareMore(const ObjectTemplate& tmpl, std::size_t count);
    // Handed out by a pool and not given back yet.
    static bool IsSpawned(const GameObject* object);
    // Instances of this template waiting to be handed out.
    static std::size_t ParkedCount(const std::string& templateName);
    // Instances of this template handed out and not given back.
    static std::size_t SpawnedCount(const std::string& templateName);

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void EndFrame() override;
    void ObjectDestroyed(GameObject& object) override;

  private:
    struct Record {
        std::string templateName;
        glm::vec3 builtScale{1.0f};
        bool spawned = false;
        bool parkPending = false;
    };

    static ObjectPool& Current();
    void AppendTreeObjects(GameObject& root, std::vector<GameObject*>& out) const;
    // Calls `call` on every component of the tree, listed before the first call.
    void ForEachTreeComponent(GameObject& root, void (Component::*call)());
    GameObject* TakeParked(const std::string& templateName);
    std::size_t BuiltCount(const std::string& templateName) const;
    void BuildParked(const ObjectTemplate& tmpl, std::size_t count);
    GameObject* Build(const ObjectTemplate& tmpl, const glm::vec3& position,
                      const glm::quat& rotation, Transform* parent);
    void Reuse(GameObject& object, const Record& record, const glm::vec3& position,
               const glm::quat& rotation, Transform* parent);
    void Give(GameObject* object);
    void Park(GameObject& object);
    Transform& ContainerFor(GameObject& object);

    std::unordered_map<const GameObject*, Record> records_;  // pooled roots
    std::unordered_map<std::string, std::vector<GameObject*>> parked_;
    std::vector<GameObject*> toPark_;
    std::vector<GameObject*> parking_;
    std::vector<std::vector<GameObject*>> spareObjectLists_;
    std::vector<std::vector<Component*>> spareComponentLists_;
    std::unordered_map<const Scene*, Handle<GameObject>> containers_;
};

}  // namespace sc
