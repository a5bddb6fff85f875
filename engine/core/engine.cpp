/*
 * Owns the game objects and drives them frame by frame: starts, fixed steps, updates, routines and
 * late updates, then the queued destruction. Components sit in one overall list and in a list for
 * each phase they override. Removal during a frame only blanks their entries, and
 * CompactComponents closes the gaps at the end of Tick, so index loops over the lists stay valid.
 * Awakes, starts and destroys are queued and taken in batches, because the hooks they run may
 * queue more.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

namespace {
// Cleared last in the destructor body, so hooks that run during teardown can still call
// Engine::Current().
Engine* g_current = nullptr;
}  // namespace

// Holds back awakes while objects are being put together. Scopes nest, and only the outermost one
// flushes. The depth is already zero during that flush, so a scope opened inside an Awake flushes
// its own objects when it closes.
BuildScope::BuildScope() {
    ++Engine::Current().buildDepth_;
}

BuildScope::~BuildScope() {
    Engine& engine = Engine::Current();
    if (--engine.buildDepth_ == 0) engine.FlushAwakes();
}

// g_current is set after the members are built, so their constructors cannot rely on
// Engine::Current().
Engine::Engine(std::uint64_t seed) : random_(seed), scenes_(*this) {
    assert(!g_current && "only one engine may run at a time");
    g_current = this;
}

Engine::~Engine() {
    shuttingDown_ = true;
    routines_.StopEverything();
    std::vector<GameObject*> roots;
    // Roots are collected first because DeleteObject erases from objects_, which would upset this
    // loop. Sorting by id then makes the teardown follow creation order instead of the map's
    // order.
    for (auto& [id, object] : objects_)
        if (!object->GetTransform().Parent()) roots.push_back(object.get());
    std::sort(roots.begin(), roots.end(),
              [](GameObject* a, GameObject* b) { return a->Id() < b->Id(); });
    for (GameObject* root : roots) DeleteObject(*root);
    // A second sweep, for routines started by the OnDisable and OnDestroy hooks above.
    routines_.StopEverything();
    systemSlots_.clear();
    while (!systems_.empty()) systems_.pop_back();
    // Systems went from last to first, so a later one can still use those added before it while it
    // is destroyed.
    g_current = nullptr;
}

std::size_t Engine::NewSystemSlot() {
    // Shared by the whole process, so a slot number means the same in every engine that runs
    // later.
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

GameObject* Engine::NewObject(const std::string& name) {
    // Ids only grow and are not reused within an engine, which lets the destructor sort by them.
    const std::uint64_t id = ++lastObjectId_;
    auto owned = std::unique_ptr<GameObject>(new GameObject(name, id));
    GameObject* object = owned.get();
    objects_.emplace(id, std::move(owned));
    Scene& scene = scenes_.TargetScene();
    object->scene_ = &scene;
    // A new object starts as a root of the target scene.
    scene.roots_.push_back(object);
    return object;
}

// A component joins the lists of the phases its class overrides; the base versions of the
// others would do nothing.
void Engine::Register(Component& component, std::uint8_t phases) {
    ++componentsVersion_;
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    for (std::size_t p = 0; p < phaseLists_.size(); ++p) {
        if (!((phases >> p) & 1u)) {
            component.LeavePhase(static_cast<int>(p));
            // An index no list can reach, so Unregister's range check skips this phase.
            component.phaseIndex_[p] = ~std::size_t{0};
            continue;
        }
        component.phaseIndex_[p] = phaseLists_[p].size();
        phaseLists_[p].push_back(&component);
    }
}

void Engine::ContactListenerAdded(GameObject& object) {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ContactListenerAdded(object);
}

void Engine::Unregister(Component& component) {
    ++componentsVersion_;
    // The entry is blanked, not erased: a RunPhase further up the stack may be walking the list by
    // index, and erasing would shift the components behind it.
    if (component.registryIndex_ < components_.size() &&
        components_[component.registryIndex_] == &component)
        components_[component.registryIndex_] = nullptr;
    for (std::size_t p = 0; p < phaseLists_.size(); ++p) {
        auto& list = phaseLists_[p];
        const std::size_t at = component.phaseIndex_[p];
        if (at < list.size() && list[at] == &component) list[at] = nullptr;
    }
    // The start queue holds plain pointers, so the component has to leave it before it is freed.
    std::erase(startQueue_, &component);
    componentsDirty_ = true;
}

void Engine::QueueAwake(Component& component) {
    // Kept as a handle, so a component that is gone before the flush is simply skipped.
    awakeQueue_.emplace_back(&component);
}

void Engine::FlushAwakes() {
    // Awake may build more objects, whose components join the queue; take it in rounds.
    while (!awakeQueue_.empty()) {
        std::vector<Handle<Component>> queue;
        queue.swap(awakeQueue_);
        std::vector<GameObject*> seen;
        for (auto& handle : queue) {
            Component* c = handle.Get();
            if (!c) continue;
            GameObject& object = c->GetGameObject();
            // Several components of one object may be queued, but AwakenComponents is called once
            // per object in a round. Inactive objects leave the queue without being awakened.
            if (std::find(seen.begin(), seen.end(), &object) != seen.end()) continue;
            seen.push_back(&object);
            if (object.ActiveInHierarchy()) object.AwakenComponents();
        }
    }
}

bool Engine::Counts(const Component& c, bool includeInactive) {
    if (c.destroyed_) return false;
    return includeInactive || c.GetGameObject().ActiveInHierarchy();
}

// Depth first, with a parent tested before its children. An inactive object hides its whole
// subtree from the search.
GameObject* Engine::FindIn(GameObject& object, const std::string& name) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (Transform* child : object.GetTransform().Children())
        if (GameObject* found = FindIn(child->GetGameObject(), name)) return found;
    return nullptr;
}

GameObject* Engine::Find(const std::string& name) const {
    GameObject* found = nullptr;
    scenes_.ForEachScene([&](Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects())
            if ((found = FindIn(*root, name))) return true;
        return false;
    });
    return found;
}

void Engine::Tick(float realDelta) {
    const std::uint64_t allocationsBefore = AllocationCounter::Count();
    if (realDelta < 0.0f) realDelta = 0.0f;
    time_.frameCount++;
    time_.unscaledDelta = realDelta;
    time_.unscaledTime += realDelta;
    // The cap comes before the scale: a 0.5 second frame with maxDelta 0.1 and scale 2 advances
    // 0.2 seconds. Unscaled time takes the full 0.5. A pause gives zero delta, yet Update and
    // LateUpdate still run.
    time_.delta = time_.paused ? 0.0f : std::min(realDelta, time_.maxDelta) * time_.scale;
    time_.time += time_.delta;

    // Systems are visited by index here and below, so one added from inside a hook does not
    // invalidate the loop.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    RunStarts();
    RunFixedSteps();

    RunPhase(Component::kUpdatePhase);
    routines_.TickFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFrameWaits();
    RunPhase(Component::kLateUpdatePhase);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();

    // Delayed destroys that are due move into the ordinary queue, so this must come before
    // ProcessDestroys.
    ProcessDelayedDestroys();
    ProcessDestroys();
    scenes_.ProcessPending();
    // Again, for whatever the scene work has queued.
    ProcessDestroys();
    // No phase pass is running in this Tick any more, so entries may move.
    CompactComponents();
    lastFrameAllocations_ = AllocationCounter::Count() - allocationsBefore;
}

void Engine::RunStarts() {
    // A Start may create objects whose components start in the next frame.
    if (startQueue_.empty()) return;
    std::vector<Component*>& queue = startBatch_;
    // Swapping leaves startQueue_ free to take new components while this batch runs, and both
    // vectors keep their room.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            // Disabled or inactive components wait here and are tried again in the next frame.
            startQueue_.push_back(c);
            continue;
        }
        // Set before the call, so the component counts as started even while its own Start runs.
        c->started_ = true;
        c->Start();
    }
    queue.clear();
}

void Engine::RunFixedSteps() {
    time_.accumulator += time_.delta;
    // A little slack so that a frame of exactly one step is not lost to rounding.
    const float step = time_.fixedDelta;
    // Runs as many whole steps as the time covers and carries the rest over: with a step of 0.02,
    // a frame of 0.05 runs two steps and leaves about 0.01.
    while (time_.accumulator >= step - 1e-6f) {
        time_.accumulator -= step;
        time_.inFixedStep = true;
        RunPhase(Component::kFixedUpdatePhase);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(step);
        time_.fixedStepCount++;
        time_.fixedTime += step;
        routines_.TickFixedStep();
        time_.inFixedStep = false;
    }
    // The slack can let the last step overdraw slightly; the debt is dropped.
    if (time_.accumulator < 0.0f) time_.accumulator = 0.0f;
}

// Components made during the pass wait for the next one (they have not started anyway).
void Engine::RunPhase(int phase) {
    std::vector<Component*>& list = phaseLists_[static_cast<std::size_t>(phase)];
    // The count is taken once, so components registered during the pass lie beyond it. The list
    // may reallocate meanwhile, which indexing tolerates.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        switch (phase) {
            case Component::kFixedUpdatePhase:
                c->FixedUpdate();
                break;
            case Component::kUpdatePhase:
                c->Update();
                break;
            default:
                c->LateUpdate();
                break;
        }
        // The call may have destroyed it (only marked) but never freed it: still safe to read.
        if (list[i] == c && c->LeftPhase(phase)) {
            list[i] = nullptr;
            componentsDirty_ = true;
        }
    }
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->pendingDestroy_) return;
    if (delay > 0.0f) {
        // The deadline is in scaled time, so it stands still during a pause. pendingDestroy_ stays
        // unset, so a plain Destroy can still remove the object sooner.
        delayedDestroys_.emplace_back(object, time_.time + static_cast<double>(delay));
        return;
    }
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The same component may be queued twice; ProcessDestroys finds the second handle empty and
    // skips it.
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DeleteObject(*object);
}

void Engine::ProcessDelayedDestroys() {
    std::vector<Handle<GameObject>> due;
    std::erase_if(delayedDestroys_, [&](const auto& entry) {
        // Entries whose object has already gone are dropped without waiting for their time.
        if (!entry.first) return true;
        if (entry.second > time_.time + 1e-9) return false;
        due.push_back(entry.first);
        return true;
    });
    for (auto& handle : due) Destroy(handle.Get());
}

void Engine::ProcessDestroys() {
    // Taken in rounds, since an OnDisable or OnDestroy may queue further destroys. Components go
    // before whole objects.
    while (!componentDestroyQueue_.empty()) {
        std::vector<Handle<Component>> queue;
        queue.swap(componentDestroyQueue_);
        for (auto& handle : queue) {
            Component* c = handle.Get();
            // The component may have gone with its object in the meantime.
            if (!c || c->destroyed_) continue;
            GameObject& object = c->GetGameObject();
            routines_.StopAll(c);
            if (c->onEnableCalled_) {
                // Cleared before the hook, so disabling the component inside OnDisable does not
                // call it a second time.
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            // Must precede the erase below, which frees the component the lists still point to.
            Unregister(*c);
            std::erase_if(object.components_, [c](const auto& owned) { return owned.get() == c; });
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<Handle<GameObject>> queue;
        queue.swap(destroyQueue_);
        for (auto& handle : queue)
            if (GameObject* object = handle.Get()) DeleteObject(*object);
    }
}

// Removes an object and everything below it in separate passes: mark, run hooks, tell the systems,
// unlink, free. Nothing in the subtree is freed until all its hooks have run, so an OnDestroy can
// still reach its parent, children and siblings.
void Engine::DeleteObject(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        // Makes Destroy ignore these objects if a hook asks for them again.
        o->pendingDestroy_ = true;
        const auto& children = o->GetTransform().Children();
        // Pushed in reverse so they pop in order. A root with children A and B, where A has child
        // C, gives root, A, C, B; the final pass frees B, C, A, root.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            routines_.StopAll(c);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
        }
    }
    // Systems hear of the loss while the objects and their components still exist, so they can
    // look up what they hold for them.
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(*o);

    // Only the top of the subtree has links from outside it: its parent's child list or its
    // scene's root list.
    if (Transform* parent = root.GetTransform().Parent()) parent->DetachChild(&root.GetTransform());
    if (root.scene_) std::erase(root.scene_->roots_, &root);
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) Unregister(*c);
    }
    // Children first, so that no transform outlives the parent it points to.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) objects_.erase((*it)->Id());
}

// Closes the gaps left by Unregister and RunPhase and renumbers what moved: A, null, B becomes A,
// B, and B's index drops from 2 to 1. Calling it during a phase pass would make the loop skip
// components or read past the end.
void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, static_cast<Component*>(nullptr));
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    for (std::size_t p = 0; p < phaseLists_.size(); ++p) {
        auto& list = phaseLists_[p];
        std::erase(list, static_cast<Component*>(nullptr));
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex_[p] = i;
    }
    componentsDirty_ = false;
}

}  // namespace sc
