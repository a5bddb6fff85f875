/*
 * Declares the scene graph node that owns its components and holds its transform by value.
 * Components go in through AddComponent, which hands them to Attach, and are found again by type
 * on the object itself, down through its children or up through its parents. Searches skip
 * components marked destroyed, which can stay in the list for a while. The downward searches also
 * skip inactive subtrees unless told otherwise, while the upward one ignores activity.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/handle.h"
#include "engine/core/message.h"
#include "engine/core/transform.h"

namespace sc {

class Scene;

// A named node of the scene graph with a transform and components.
class GameObject : public Lifetime {
  public:
    // Creates an object under `parent` (or as a root of the scene being built / active scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes, in load order.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    std::uint64_t Id() const { return id_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True while the object still exists but is marked for deletion; GetComponent does not look at
    // this flag.
    bool IsDestroyed() const { return pendingDestroy_; }

    // On an active object outside a BuildScope, Awake and OnEnable have already run when this
    // returns, so values set through the returned reference come too late for them. Pass such
    // values as constructor arguments, or open a BuildScope around the setup.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // The overrides are worked out from the static type T, which is known only here; Attach
        // sees a plain Component.
        Attach(std::move(owned), Component::OverridesOf<T>());
        return ref;
    }
    // Returns the first match in the order of attachment, or null; an inactive object is searched
    // too.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentType::As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`: a kept list reuses its room.
    template <typename T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // The contact callbacks any component ever attached here overrides (ContactEvents bits).
    std::uint8_t HeardContacts() const { return heardContacts_; }

    // Calls the handlers registered under `name` on this object's components.
    bool SendMessage(const std::string& name, const MessageArg& arg = {},
                     SendOptions options = SendOptions::RequireReceiver);
    // The same on this object and every active object under it.
    bool BroadcastMessage(const std::string& name, const MessageArg& arg = {},
                          SendOptions options = SendOptions::RequireReceiver);

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    // Private, so new objects come from Create, which has the engine make and own them.
    GameObject(std::string name, std::uint64_t id);
    void Attach(std::unique_ptr<Component> component, ComponentOverrides overrides);
    void OnParentChanged(Scene* oldScene);
    void RefreshActiveInHierarchy();
    void AwakenComponents();
    int RootIndex() const;
    void SetRootIndex(int index);
    bool DeliverBroadcast(const std::string& name, const MessageArg& arg);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // Bits are only ever added in Attach, so this can still name a callback whose component is
    // gone.
    std::uint8_t heardContacts_ = 0;
    std::uint64_t id_;
    // Declared before components_, so it is destroyed after them and still exists while their
    // destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;  // roots only; children take their root's scene
    // What SetActive asked for on this object alone.
    bool activeSelf_ = true;
    // Cached: activeSelf_ and the parent's activeInHierarchy_. RefreshActiveInHierarchy must run
    // after a change of either, or of the parent.
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    // This object comes first, then each child's whole subtree in turn, so a deep match under the
    // first child wins over a shallow one under the second.
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

// Does not clear `out`, so a caller that reuses a list must empty it first. Results come parent
// before children, in child order.
template <typename T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = ComponentType::As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_.Children())
        child->GetGameObject().AppendComponentsInChildren(out, includeInactive);
}

// Starts at this object, so a component here wins over one on an ancestor; null when the root has
// been passed without a match.
template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace sc
