#include "engine/pool/object_pool.h"

#include <algorithm>

#include "engine/core/borrowed_list.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace sc {

namespace {

constexpr const char* kContainerName = "ObjectPool";

}  // namespace

ObjectPool& ObjectPool::Current() {
    return Engine::Current().GetSystem<ObjectPool>();
}

GameObject* ObjectPool::Spawn(const ObjectTemplate& tmpl, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    if (!tmpl.build) {
        Log::Error("ObjectPool: template \"{}\" has no builder; nothing spawned", tmpl.name);
        return nullptr;
    }
    ObjectPool& pool = Current();
    if (GameObject* parked = pool.TakeParked(tmpl.name)) {
        // Each parked object has a record: Give stocks only recorded ones, and ObjectDestroyed
        // removes both entries together. If that were broken, at() would throw.
        pool.Reuse(*parked, pool.records_.at(parked), position, rotation, parent);
        return parked;
    }
    return pool.Build(tmpl, position, rotation, parent);
}

void ObjectPool::Prepare(const ObjectTemplate& tmpl, std::size_t count) {
    ObjectPool& pool = Current();
    const std::size_t built = pool.BuiltCount(tmpl.name);
    if (built < count) pool.BuildParked(tmpl, count - built);
}

void ObjectPool::PrepareMore(const ObjectTemplate& tmpl, std::size_t count) {
    Current().BuildParked(tmpl, count);
}

std::size_t ObjectPool::BuiltCount(const std::string& templateName) const {
    std::size_t built = 0;
    for (const auto& [object, record] : records_)
        if (record.templateName == templateName) ++built;
    return built;
}

void ObjectPool::BuildParked(const ObjectTemplate& tmpl, std::size_t count) {
    if (!tmpl.build || tmpl.name.empty()) return;
    // Room for all of them in the parked list, so that giving them back allocates nothing.
    auto& parked = parked_[tmpl.name];
    parked.reserve(BuiltCount(tmpl.name) + count);
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* object = nullptr;
        {
            BuildScope scope;
            object = tmpl.build(nullptr);
            if (!object) return;
            // Inactive before the scope closes: nothing of it wakes until it is spawned.
            object->SetActive(false);
        }
        records_[object] = Record{tmpl.name, object->GetTransform().LocalScale(), false, false};
        parked_[tmpl.name].push_back(object);
        Park(*object);
    }
}

void ObjectPool::Despawn(GameObject* object) {
    if (object) Current().Give(object);
}

bool ObjectPool::IsSpawned(const GameObject* object) {
    const auto& records = Current().records_;
    // The pointer serves only as a key and is not followed, so asking about an object that is
    // already gone is harmless.
    const auto it = records.find(object);
    return it != records.end() && it->second.spawned;
}

// Includes objects still waiting for EndFrame, since Give adds them to the stock right away.
std::size_t ObjectPool::ParkedCount(const std::string& templateName) {
    const auto& parked = Current().parked_;
    const auto it = parked.find(templateName);
    return it == parked.end() ? 0 : it->second.size();
}

std::size_t ObjectPool::SpawnedCount(const std::string& templateName) {
    std::size_t count = 0;
    for (const auto& [object, record] : Current().records_)
        if (record.spawned && record.templateName == templateName) ++count;
    return count;
}

// The tree in pre-order, without the pooled trees parked or spawned under it (an arrow stuck
// in a pooled target belongs to its own pool). Walks borrow their lists from the pool's spares
// (BorrowedList), so spawning and despawning, nested too, reuse their room.
void ObjectPool::AppendTreeObjects(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        GameObject& object = child->GetGameObject();
        if (!records_.contains(&object)) AppendTreeObjects(object, out);
    }
}

void ObjectPool::ForEachTreeComponent(GameObject& root, void (Component::*call)()) {
    BorrowedList<GameObject*> objects(spareObjectLists_);
    BorrowedList<Component*> components(spareComponentLists_);
    AppendTreeObjects(root, *objects);
    for (GameObject* o : *objects)
        for (const auto& c : o->Components()) (*components).push_back(c.get());
    for (Component* c : *components) (c->*call)();
}

GameObject* ObjectPool::TakeParked(const std::string& templateName) {
    auto it = parked_.find(templateName);
    if (it == parked_.end()) return nullptr;
    auto& stock = it->second;
    // Searches from the newest end, so the object parked last is reused first.
    for (auto object = stock.rbegin(); object != stock.rend(); ++object) {
        GameObject* candidate = *object;
        // One whose container goes this frame (its scene is unloading) stays behind.
        bool doomed = false;
        for (Transform* t = &candidate->GetTransform(); t; t = t->Parent())
            doomed |= t->GetGameObject().IsDestroyed();
        if (doomed) continue;
        // A reverse iterator's base lies one element further on, hence the next: for the last of
        // three objects, next(object).base() points to index 2, that same object.
        stock.erase(std::next(object).base());
        return candidate;
    }
    return nullptr;
}

GameObject* ObjectPool::Build(const ObjectTemplate& tmpl, const glm::vec3& position,
                              const glm::quat& rotation, Transform* parent) {
    GameObject* object = nullptr;
    {
        // Awake and OnEnable run when the scope closes, after the pose is set.
        BuildScope scope;
        object = tmpl.build(parent);
        if (!object) {
            Log::Error("ObjectPool: template \"{}\" built nothing", tmpl.name);
            return nullptr;
        }
        Transform& t = object->GetTransform();
        if (t.Parent() != parent) t.SetParent(parent, false);
        t.SetPosition(position);
        t.SetRotation(rotation);
        object->SetActive(true);
        if (tmpl.name.empty())
            Log::Warn("ObjectPool: template without a name; \"{}\" is not pooled", object->Name());
        else
            records_[object] = Record{tmpl.name, t.LocalScale(), true, false};
    }
    ForEachTreeComponent(*object, &Component::OnSpawn);
    return object;
}

void ObjectPool::Reuse(GameObject& object, const Record& record, const glm::vec3& position,
                       const glm::quat& rotation, Transform* parent) {
    // Before anything runs on the new use, so that only handles taken now stay valid.
    {
        BorrowedList<GameObject*> objects(spareObjectLists_);
        AppendTreeObjects(object, *objects);
        for (GameObject* o : *objects) {
            if (o->IsDestroyed()) continue;
            o->RenewLifetime();
            for (const auto& c : o->Components()) c->RenewLifetime();
        }
    }
    Record& r = records_.at(&object);
    r.spawned = true;
    r.parkPending = false;
    Transform& t = object.GetTransform();
    t.SetParent(parent, false);
    t.SetPosition(position);
    t.SetRotation(rotation);
    t.SetLocalScale(record.builtScale);
    object.SetActive(true);
    ForEachTreeComponent(object, &Component::OnSpawn);
}

void ObjectPool::Give(GameObject* object) {
    const auto it = records_.find(object);
    if (it == records_.end()) {
        if (object->IsDestroyed()) return;
        Log::Warn("ObjectPool: \"{}\" was not spawned from a pool; destroying it", object->Name());
        Engine::Current().Destroy(object);
        return;
    }
    Record& record = it->second;
    if (!record.spawned) {
        Log::Warn("ObjectPool: \"{}\" is already despawned", object->Name());
        return;
    }
    // Marked first: an OnDespawn that despawns again finds it done.
    record.spawned = false;
    record.parkPending = true;
    ForEachTreeComponent(*object, &Component::OnDespawn);
    object->SetActive(false);
    parked_[record.templateName].push_back(object);
    toPark_.push_back(object);
}

void ObjectPool::EndFrame() {
    // Parking may destroy an object, which takes it out of toPark_: walk a copy, and keep
    // both lists' room for the next frames.
    parking_.clear();
    parking_.swap(toPark_);
    for (GameObject* object : parking_) {
        const auto it = records_.find(object);
        if (it == records_.end() || !it->second.parkPending || it->second.spawned) continue;
        if (object->IsDestroyed()) continue;
        it->second.parkPending = false;
        Park(*object);
    }
}

void ObjectPool::Park(GameObject& object) {
    Transform& container = ContainerFor(object);
    object.GetTransform().SetParent(&container, false);
}

Transform& ObjectPool::ContainerFor(GameObject& object) {
    // There is one container per scene, made on first need and made again when the old one is
    // gone.
    Handle<GameObject>& held = containers_[object.GetScene()];
    if (!held || held->IsDestroyed()) {
        // Made under the object's root and then freed, so that it becomes a root of the
        // object's own scene rather than of the scene being built or the active one.
        GameObject* container = GameObject::Create(kContainerName, &object.GetTransform().Root());
        container->GetTransform().SetParent(nullptr, false);
        held = Handle<GameObject>(container);
    }
    return held->GetTransform();
}

void ObjectPool::ObjectDestroyed(GameObject& object) {
    std::erase(toPark_, &object);
    const auto it = records_.find(&object);
    if (it != records_.end()) {
        // The record supplies the template name for finding the stock, so it is erased only
        // afterwards.
        auto stock = parked_.find(it->second.templateName);
        if (stock != parked_.end()) std::erase(stock->second, &object);
        records_.erase(it);
    }
    std::erase_if(containers_, [&](const auto& entry) {
        return !entry.second || entry.second.Get() == &object;
    });
}

}  // namespace sc
