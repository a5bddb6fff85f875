#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <unordered_map>

#include <btBulletCollisionCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace sc {

namespace {

// Gathers touching points of one object pair from a fresh narrow-phase test.
struct PairTest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* first = nullptr;
    std::vector<std::pair<std::pair<Collider*, Collider*>, ContactPoint>> found;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        Collider* c0 = ContactTracker::ColliderOf(w0->getCollisionObject(), w0->m_index);
        Collider* c1 = ContactTracker::ColliderOf(w1->getCollisionObject(), w1->m_index);
        if (!c0 || !c1) return 0;
        ContactPoint point{ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                           ToGlm(cp.m_normalWorldOnB), cp.getDistance()};
        if (w0->getCollisionObject() != first) {
            std::swap(c0, c1);
            point.normal = -point.normal;
        }
        found.push_back({{c0, c1}, point});
        return 0;
    }
};

}  // namespace

glm::vec3 ContactTracker::VelocityOf(const Collider& c) {
    if (Rigidbody* body = c.body_)
        return body->isKinematic_ ? body->Velocity() : body->preStepVelocity_;
    return c.velocity_;
}

Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == 1) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != 2) return nullptr;
    const auto& parts = static_cast<Rigidbody*>(object->getUserPointer())->parts_;
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size()))
        return parts[static_cast<std::size_t>(childIndex)];
    return parts.size() == 1 ? parts.front() : nullptr;
}

ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.ColliderId();
    const std::uint64_t y = b.ColliderId();
    return {std::min(x, y), std::max(x, y)};
}

std::vector<ContactTracker::Entry> ContactTracker::Collect(btCollisionWorld& world,
                                                           float touchTolerance) {
    btDispatcher& dispatcher = *world.getDispatcher();
    std::vector<Entry> now;
    std::unordered_map<Key, std::size_t, KeyHash> index;
    auto add = [&](Collider* a, Collider* b, const ContactPoint& point) {
        const Key key = KeyOf(*a, *b);
        auto [it, fresh] = index.try_emplace(key, now.size());
        if (fresh) {
            Entry e;
            e.a = a;
            e.b = b;
            e.velocityA = VelocityOf(*a);
            e.velocityB = VelocityOf(*b);
            e.trigger = a->IsTrigger() || b->IsTrigger();
            now.push_back(std::move(e));
        }
        Entry& e = now[it->second];
        ContactPoint p = point;
        if (e.a.Get() != a) p.normal = -p.normal;
        e.points.push_back(p);
    };

    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> tested;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (dispatcher.needsResponse(o0, o1)) {
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                if (cp.getDistance() > touchTolerance) continue;
                Collider* a = ColliderOf(o0, cp.m_index0);
                Collider* b = ColliderOf(o1, cp.m_index1);
                if (!a || !b) continue;
                add(a, b,
                    {ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                     ToGlm(cp.m_normalWorldOnB), cp.getDistance()});
            }
            continue;
        }
        // Compound bodies bring one manifold per child pair; test the object pair once.
        const std::pair<const btCollisionObject*, const btCollisionObject*> pair =
            o0 < o1 ? std::pair{o0, o1} : std::pair{o1, o0};
        if (std::find(tested.begin(), tested.end(), pair) != tested.end()) continue;
        tested.push_back(pair);
        PairTest test;
        test.first = o0;
        world.contactPairTest(const_cast<btCollisionObject*>(o0),
                              const_cast<btCollisionObject*>(o1), test);
        for (auto& [colliders, point] : test.found) add(colliders.first, colliders.second, point);
    }

    std::vector<Entry> entered;
    std::unordered_set<Key, KeyHash> touching;
    for (Entry& e : now) {
        const Key key = KeyOf(*e.a.Get(), *e.b.Get());
        touching.insert(key);
        if (!touching_.contains(key)) entered.push_back(std::move(e));
    }
    touching_ = std::move(touching);
    return entered;
}

void ContactTracker::Forget(const Collider& collider) {
    const std::uint64_t id = collider.ColliderId();
    std::erase_if(touching_, [id](const Key& k) { return k.low == id || k.high == id; });
}

namespace {

// The objects that hear about a contact of `receiver`: its own and its body's, if different.
std::vector<Handle<GameObject>> Listeners(Collider& receiver) {
    std::vector<Handle<GameObject>> out{&receiver.GetGameObject()};
    if (Rigidbody* body = receiver.AttachedRigidbody())
        if (&body->GetGameObject() != &receiver.GetGameObject())
            out.emplace_back(&body->GetGameObject());
    return out;
}

template <typename Call>
void Notify(Collider& receiver, const Handle<Collider>& other, Call call) {
    for (const Handle<GameObject>& listener : Listeners(receiver)) {
        // Index loop with fresh checks: a handler may add components, deactivate or destroy.
        for (std::size_t i = 0;; ++i) {
            GameObject* object = listener.Get();
            if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) break;
            if (i >= object->Components().size() || !other) break;
            Component* c = object->Components()[i].get();
            if (c->IsActiveAndEnabled()) call(*c);
        }
    }
}

Collision CollisionFor(Collider& other, const ContactTracker::Entry& e, bool sideA) {
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.GetGameObject();
    collision.transform = &other.GetTransform();
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    collision.contacts = e.points;
    if (!sideA)
        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
    return collision;
}

}  // namespace

void ContactTracker::Deliver(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        for (int side = 0; side < 2; ++side) {
            const Handle<Collider>& self = side == 0 ? e.a : e.b;
            const Handle<Collider>& other = side == 0 ? e.b : e.a;
            Collider* receiver = self.Get();
            Collider* partner = other.Get();
            if (!receiver || !partner) continue;
            if (e.trigger) {
                Notify(*receiver, other, [&](Component& c) {
                    if (Collider* o = other.Get()) c.OnTriggerEnter(*o);
                });
            } else {
                const Collision collision = CollisionFor(*partner, e, side == 0);
                Notify(*receiver, other, [&](Component& c) { c.OnCollisionEnter(collision); });
            }
        }
    }
}

}  // namespace sc
