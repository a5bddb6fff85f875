/*
 * Turns Bullet's contacts after a step into collider pairs that have just begun to touch, then
 * calls the event handlers on both sides. Collect walks the world's manifolds, takes their points
 * directly or through a fresh narrow-phase test, and merges them into one entry per pair in now_.
 * It compares those keys with the sorted touching_ list of the step before and returns the new
 * pairs, which Deliver then hands out. Entries name their colliders by handle, because a handler
 * may destroy either one before the list is finished. Forget edits touching_ between steps, so a
 * collider it names counts as new at its next contact.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <array>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_user_index.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace sc {

namespace {

// Gathers touching points of one object pair from a fresh narrow-phase test.
struct PairTest : btCollisionWorld::ContactResultCallback {
    // The object whose colliders go first in each FoundPoint, whichever order the algorithm
    // reports them in.
    const btCollisionObject* first = nullptr;
    std::vector<ContactTracker::FoundPoint>* found = nullptr;

    // An algorithm may report the pair in the opposite order to the one TestPair asked for. When
    // w0 is not `first`, the colliders are swapped and the normal negated together, so it still
    // points from the second collider towards the first. The point kept is midway between the two
    // surface points.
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
        found->push_back({c0, c1, point});
        return 0;
    }
};

// Hands every point of an exact test to the callback, as the world's own pair test does,
// instead of storing it in the algorithm's manifold.
struct ReportingResult : btManifoldResult {
    btCollisionWorld::ContactResultCallback& callback;

    ReportingResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                    btCollisionWorld::ContactResultCallback& cb)
        : btManifoldResult(a, b), callback(cb) {}

    // Bullet may have exchanged the two wrappers relative to the manifold's bodies. The sides,
    // local points, part ids and indices must all be exchanged by the same test, or a child index
    // would be looked up in the wrong body.
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                         btScalar depth) override {
        const bool swapped =
            m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btCollisionObjectWrapper* first = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* second = swapped ? m_body0Wrap : m_body1Wrap;
        // A negative depth is an overlap. With pointOnB (0, 1, 0), normal (0, 1, 0) and depth
        // -0.1, pointOnA is (0, 0.9, 0), which is 0.1 inside B.
        const btVector3 pointOnA = pointOnB + normalOnB * depth;
        btManifoldPoint point(first->getWorldTransform().invXform(pointOnA),
                              second->getWorldTransform().invXform(pointOnB), normalOnB, depth);
        point.m_positionWorldOnA = pointOnA;
        point.m_positionWorldOnB = pointOnB;
        point.m_partId0 = swapped ? m_partId1 : m_partId0;
        point.m_partId1 = swapped ? m_partId0 : m_partId1;
        point.m_index0 = swapped ? m_index1 : m_index0;
        point.m_index1 = swapped ? m_index0 : m_index1;
        callback.addSingleResult(point, first, point.m_partId0, point.m_index0, second,
                                 point.m_partId1, point.m_index1);
    }
};

}  // namespace

// Defined here because the header only forward-declares the types its unique_ptr members own.
ContactTracker::ContactTracker() = default;

// Kept algorithms have to go back to pairDispatcher_ while it still exists, so they are dropped
// before the members are destroyed.
ContactTracker::~ContactTracker() {
    DropAllAlgorithms();
}

// Finds the kept algorithm for this pair or makes one; null if Bullet has none to give. The shapes
// are part of the match because an algorithm is built for particular shapes. The order of a and b
// matters too: the same objects the other way round get a second algorithm.
btCollisionAlgorithm* ContactTracker::AlgorithmFor(btCollisionWorld& world,
                                                   const btCollisionObject* a,
                                                   const btCollisionObject* b) {
    for (PairAlgorithm& p : pairAlgorithms_)
        if (p.a == a && p.b == b && p.shapeA == a->getCollisionShape() &&
            p.shapeB == b->getCollisionShape()) {
            // Marks it for this step, so the sweep at the end of Collect spares it.
            p.used = true;
            return p.algorithm;
        }
    // Made at the first exact test, since the collision configuration comes from the world. The
    // cast requires the world's dispatcher to be a btCollisionDispatcher. The configuration is
    // shared, not copied, so it must outlive the kept algorithms.
    if (!pairDispatcher_)
        pairDispatcher_ = std::make_unique<btCollisionDispatcher>(
            static_cast<btCollisionDispatcher*>(world.getDispatcher())
                ->getCollisionConfiguration());
    const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(),
                                      -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(),
                                      -1, -1);
    btCollisionAlgorithm* algorithm =
        pairDispatcher_->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm)
        pairAlgorithms_.push_back(
            {a, b, a->getCollisionShape(), b->getCollisionShape(), algorithm, true});
    return algorithm;
}

void ContactTracker::TestPair(btCollisionWorld& world, const btCollisionObject* a,
                              const btCollisionObject* b) {
    btCollisionAlgorithm* algorithm = AlgorithmFor(world, a, b);
    if (!algorithm) return;
    found_.clear();
    PairTest test;
    test.first = a;
    test.found = &found_;
    const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(),
                                      -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(),
                                      -1, -1);
    ReportingResult result(&wa, &wb, test);
    // Gives the algorithm the same distance limit the callback carries.
    result.m_closestPointDistanceThreshold = test.m_closestDistanceThreshold;
    algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
    for (const FoundPoint& f : found_) Add(f.first, f.second, f.point);
}

// A mark and sweep: an algorithm used since the last sweep loses its mark and stays, and one
// without a mark is freed. A pair that goes one step without an exact test therefore loses its
// algorithm.
void ContactTracker::DropUnusedAlgorithms() {
    std::erase_if(pairAlgorithms_, [this](PairAlgorithm& p) {
        if (p.used) {
            p.used = false;
            return false;
        }
        // The dispatcher hands out raw memory in which the algorithm was constructed, and freeing
        // it only returns that memory, so the destructor is called by hand first.
        p.algorithm->~btCollisionAlgorithm();
        pairDispatcher_->freeCollisionAlgorithm(p.algorithm);
        return true;
    });
}

// Clearing the marks makes the sweep free everything. With nothing kept, pairDispatcher_ is not
// touched, so this also works before the first exact test.
void ContactTracker::DropAllAlgorithms() {
    for (PairAlgorithm& p : pairAlgorithms_) p.used = false;
    DropUnusedAlgorithms();
}

// The solver has already changed a dynamic body's motion by the time contacts are collected, so
// its stored preStepVelocity_ is used instead of Velocity(). A collider without a body_ gives its
// own velocity_.
glm::vec3 ContactTracker::VelocityOf(const Collider& c) {
    if (Rigidbody* body = c.body_)
        return body->isKinematic_ ? body->Velocity() : body->preStepVelocity_;
    return c.velocity_;
}

// For a body, childIndex selects from parts_, so that list must keep the order of the compound's
// children. Without a usable index the answer is clear only for a single part: index -1 gives that
// part when there is one, and null when there are three.
Collider* ContactTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == BulletUserIndex::kCollider)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != BulletUserIndex::kBody) return nullptr;
    const auto& parts = static_cast<Rigidbody*>(object->getUserPointer())->parts_;
    if (childIndex >= 0 && childIndex < static_cast<int>(parts.size()))
        return parts[static_cast<std::size_t>(childIndex)];
    return parts.size() == 1 ? parts.front() : nullptr;
}

// Gives the same key whichever collider comes first: ids 7 and 3 make {3, 7} both ways.
ContactTracker::Key ContactTracker::KeyOf(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.ColliderId();
    const std::uint64_t y = b.ColliderId();
    return {std::min(x, y), std::max(x, y)};
}

// The entry of this step for the pair, made when the pair is first met. Points of one pair
// come together, so the newest entry is tried first.
std::size_t ContactTracker::EntryFor(Collider* a, Collider* b) {
    const Key key = KeyOf(*a, *b);
    for (std::size_t i = nowCount_; i-- > 0;)
        if (nowKeys_[i] == key) return i;
    if (nowCount_ == now_.size()) {
        now_.emplace_back();
        nowKeys_.emplace_back();
    }
    // A reused entry still holds an earlier step's data, so each field is set again. The order of
    // a and b given here fixes which way the entry's normals point.
    Entry& e = now_[nowCount_];
    e.a = a;
    e.b = b;
    e.points.clear();
    e.velocityA = VelocityOf(*a);
    e.velocityB = VelocityOf(*b);
    e.trigger = a->IsTrigger() || b->IsTrigger();
    nowKeys_[nowCount_] = key;
    return nowCount_++;
}

void ContactTracker::Add(Collider* a, Collider* b, const ContactPoint& point) {
    Entry& e = now_[EntryFor(a, b)];
    ContactPoint p = point;
    // The entry may have been opened with the colliders in the other order; the normal is turned
    // to fit it.
    if (e.a.Get() != a) p.normal = -p.normal;
    e.points.push_back(p);
}

void ContactTracker::AddManifold(const btPersistentManifold& m, float touchTolerance) {
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& cp = m.getContactPoint(k);
        // A persistent manifold also keeps points that are near but apart. With a tolerance of
        // 0.01, a point at distance 0.02 is skipped and one at -0.03 counts. If no point passes,
        // the pair gets no entry and so is not touching.
        if (cp.getDistance() > touchTolerance) continue;
        Collider* a = ColliderOf(m.getBody0(), cp.m_index0);
        Collider* b = ColliderOf(m.getBody1(), cp.m_index1);
        if (!a || !b) continue;
        Add(a, b,
            {ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
             ToGlm(cp.m_normalWorldOnB), cp.getDistance()});
    }
}

std::span<const ContactTracker::Entry> ContactTracker::Collect(btCollisionWorld& world,
                                                               float touchTolerance) {
    btDispatcher& dispatcher = *world.getDispatcher();
    nowCount_ = 0;
    tested_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // True when the solver pushes the two apart. The caller's tolerance applies here, since a
        // resting contact can be left with a small gap.
        if (dispatcher.needsResponse(o0, o1)) {
            AddManifold(*m, touchTolerance);
            continue;
        }
        // Neither side moved after the world's pair test of this step, so its manifold holds
        // the exact contact (one side is awake: sleeping scenery is never tested against
        // scenery). Only a body the step moved can have passed into or out of the other since.
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) {
            AddManifold(*m, 0.0f);
            continue;
        }
        // Compound bodies bring one manifold per child pair; test the object pair once.
        const std::pair<const btCollisionObject*, const btCollisionObject*> pair =
            o0 < o1 ? std::pair{o0, o1} : std::pair{o1, o0};
        if (std::find(tested_.begin(), tested_.end(), pair) != tested_.end()) continue;
        tested_.push_back(pair);
        TestPair(world, o0, o1);
    }
    DropUnusedAlgorithms();

    enteredCount_ = 0;
    touchingNext_.clear();
    for (std::size_t i = 0; i < nowCount_; ++i) {
        touchingNext_.push_back(nowKeys_[i]);
        // With touching_ holding {1,2} and {3,4}, and this step finding {3,4} and {2,5}, only
        // {2,5} is entered. {1,2} drops out of the list and is reported afresh if it touches
        // again.
        if (!std::binary_search(touching_.begin(), touching_.end(), nowKeys_[i])) {
            if (enteredCount_ == entered_.size()) entered_.emplace_back();
            // Assigned into a kept entry, so its points reuse their room.
            entered_[enteredCount_++] = now_[i];
        }
    }
    // The binary search of the next step needs sorted keys. now_ and entered_ stay in the order
    // the pairs were found.
    std::sort(touchingNext_.begin(), touchingNext_.end());
    touching_.swap(touchingNext_);
    // Forget and ShapesChanged leave entered_ alone, so the span stays valid if they are called
    // during delivery.
    return {entered_.data(), enteredCount_};
}

void ContactTracker::Forget(const Collider& collider) {
    // Its shapes or objects may be about to go; no kept algorithm may outlive them.
    DropAllAlgorithms();
    const std::uint64_t id = collider.ColliderId();
    // Erasing keeps the remaining keys in order, so touching_ needs no new sort.
    std::erase_if(touching_, [id](const Key& k) { return k.low == id || k.high == id; });
}

namespace {

// The objects that hear about a contact of `receiver`: its own and its body's, if different.
struct Listeners {
    std::array<Handle<GameObject>, 2> objects;
    std::size_t count = 1;

    explicit Listeners(Collider& receiver) : objects{&receiver.GetGameObject(), nullptr} {
        if (Rigidbody* body = receiver.AttachedRigidbody())
            if (&body->GetGameObject() != &receiver.GetGameObject())
                objects[count++] = &body->GetGameObject();
    }
    auto begin() const { return objects.begin(); }
    auto end() const { return objects.begin() + static_cast<std::ptrdiff_t>(count); }
};

// Calls `call` on each active component of the listening objects. The component count is read
// again on every pass, so one that a handler appends is called as well. Delivery to an object
// stops once it is destroyed or inactive, or `other` is gone.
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

// Entries are stored as side a sees them, so side b gets both vectors reversed. If a falls at (0,
// -5, 0) onto a resting b, a receives relative velocity (0, -5, 0) and b receives (0, 5, 0).
void FillCollision(Collision& collision, Collider& other, const ContactTracker::Entry& e,
                   bool sideA) {
    collision.collider = &other;
    collision.gameObject = &other.GetGameObject();
    collision.transform = &other.GetTransform();
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    collision.contacts.assign(e.points.begin(), e.points.end());
    if (!sideA)
        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
}

}  // namespace

void ContactTracker::Deliver(std::span<const Entry> entries) {
    if (!collisionStore_) collisionStore_ = std::make_unique<Collision>();
    for (const Entry& e : entries) {
        for (int side = 0; side < 2; ++side) {
            const Handle<Collider>& self = side == 0 ? e.a : e.b;
            const Handle<Collider>& other = side == 0 ? e.b : e.a;
            Collider* receiver = self.Get();
            Collider* partner = other.Get();
            // Checked for each side, because the handlers of side a may have destroyed either
            // collider before side b has its turn.
            if (!receiver || !partner) continue;
            if (e.trigger) {
                Notify(*receiver, other, [&](Component& c) {
                    if (Collider* o = other.Get()) c.OnTriggerEnter(*o);
                });
            } else {
                // One record for every call: a handler that keeps the collision copies it.
                Collision& collision = *collisionStore_;
                FillCollision(collision, *partner, e, side == 0);
                Notify(*receiver, other, [&](Component& c) { c.OnCollisionEnter(collision); });
            }
        }
    }
}

}  // namespace sc
