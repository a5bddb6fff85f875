/*
 * Runs the life of a game object: attaching components, deciding when Awake, OnEnable and
 * OnDisable run, keeping scene root lists in step with parenting, and passing messages down the
 * tree. Attach and RefreshActiveInHierarchy both lead to AwakenComponents, except inside a
 * BuildScope, where new components wait in the engine's awake queue. Flags on each component keep
 * a repeated pass from calling Awake twice. Callbacks can add components while a list is being
 * walked, so those loops go by index and read the size again each step.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/borrowed_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

GameObject::GameObject(std::string name, std::uint64_t id)
    : name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* object = Engine::Current().NewObject(name);
    if (parent) object->transform_.SetParent(parent, false);
    return object;
}

GameObject* GameObject::Find(const std::string& name) {
    return Engine::Current().Find(name);
}

Scene* GameObject::GetScene() const {
    const Transform* t = &transform_;
    while (t->Parent()) t = t->Parent();
    return t->GetGameObject().scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component, ComponentOverrides overrides) {
    // Taken before the move below; the component stays at the same heap address, so the reference
    // remains good.
    Component& c = *component;
    c.gameObject_ = this;
    c.heardContacts_ = overrides.contacts;
    components_.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine.Register(c, overrides.phases);
    // Tells the systems only about callbacks that are new here: with 0b01 heard and 0b11 attached,
    // 0b11 & ~0b01 leaves 0b10, so they are told; attaching another 0b01 tells them nothing.
    if ((overrides.contacts & ~heardContacts_) != 0) {
        heardContacts_ |= overrides.contacts;
        engine.ContactListenerAdded(*this);
    }
    if (engine.buildDepth_ > 0) {
        engine.QueueAwake(c);
    } else if (activeInHierarchy_) {
        AwakenComponents();
    }
}

void GameObject::AwakenComponents() {
    Engine& engine = Engine::Current();
    // Index loop: an Awake may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_ || !activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, because an Awake that adds a component comes back into this
            // method and must not awaken this one again.
            c->awoken_ = true;
            engine.startQueue_.push_back(c);
            c->Awake();
        }
        // Everything is checked again because Awake may have disabled or destroyed the component,
        // or deactivated the object.
        if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_ && !c->destroyed_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.Parent();
    // Under an inactive parent, SetActive(true) gives true && false, so nothing is enabled until
    // the parent becomes active and its refresh reaches this object.
    const bool now = activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    // Children depend on this object only through activeInHierarchy_, so when it has not changed
    // the whole subtree can be left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    if (now) {
        if (engine.buildDepth_ == 0) {
            AwakenComponents();
        } else {
            // Inside a build the new components wait for the flush; ones already awake
            // (a pooled object handed out again) are enabled now.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->awoken_ && c->enabled_ && !c->onEnableCalled_ && !c->destroyed_) {
                    c->onEnableCalled_ = true;
                    c->OnEnable();
                }
            }
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Routines stop even for a component that was never enabled, and before its OnDisable
            // runs.
            engine.Routines().StopAll(c);
            // OnDisable is paired with an earlier OnEnable; a component that was disabled all
            // along gets neither.
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    for (std::size_t i = 0; i < transform_.Children().size(); ++i)
        transform_.Children()[i]->GetGameObject().RefreshActiveInHierarchy();
}

// Keeps one rule: an object with a parent has a null scene_ and is in no root list, while a root
// has a scene_ and is listed in it. An object that becomes a root joins the end of oldScene's
// list, or the target scene's if there is none.
void GameObject::OnParentChanged(Scene* oldScene) {
    if (transform_.Parent()) {
        if (scene_) std::erase(scene_->roots_, this);
        scene_ = nullptr;
    } else if (!scene_) {
        scene_ = oldScene ? oldScene : &Engine::Current().Scenes().TargetScene();
        scene_->roots_.push_back(this);
    }
    RefreshActiveInHierarchy();
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    const auto& roots = scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& roots = scene_->roots_;
    std::erase(roots, this);
    // Clamped after the erase, when the list is one shorter: moving A to 5 in {A, B, C} leaves {B,
    // C}, clamps to 2 and gives {B, C, A}.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

bool GameObject::SendMessage(const std::string& name, const MessageArg& arg, SendOptions options) {
    bool received = false;
    // The |= does not short-circuit, so every component gets the message even after one has
    // handled it.
    for (std::size_t i = 0; i < components_.size(); ++i)
        received |= components_[i]->ReceiveMessage(name, arg);
    if (!received && options == SendOptions::RequireReceiver)
        Log::Error("SendMessage {} has no receiver! ({})", name, name_);
    return received;
}

bool GameObject::DeliverBroadcast(const std::string& name, const MessageArg& arg) {
    // Cuts off the whole subtree, since nothing under an inactive object is active.
    if (!activeInHierarchy_) return false;
    bool received = false;
    for (std::size_t i = 0; i < components_.size(); ++i)
        received |= components_[i]->ReceiveMessage(name, arg);
    // Copy: a handler may reparent or create children. Each depth of a nested broadcast has
    // its own list, kept between frames.
    thread_local std::vector<std::vector<Transform*>> spareChildLists;
    BorrowedList<Transform*> children(spareChildLists);
    children->assign(transform_.Children().begin(), transform_.Children().end());
    for (Transform* child : *children)
        received |= child->GetGameObject().DeliverBroadcast(name, arg);
    return received;
}

bool GameObject::BroadcastMessage(const std::string& name, const MessageArg& arg,
                                  SendOptions options) {
    // The recursion stays in DeliverBroadcast so that a missing receiver is logged once for the
    // whole tree, not once per object.
    const bool received = DeliverBroadcast(name, arg);
    if (!received && options == SendOptions::RequireReceiver)
        Log::Error("BroadcastMessage {} has no receiver! ({})", name, name_);
    return received;
}

}  // namespace sc
