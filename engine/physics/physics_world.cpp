#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/allocation_counter.h"
#include "engine/core/block_pool.h"
#include "engine/core/borrowed_list.h"
#include "engine/core/component_type.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_user_index.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_overlap_algorithm.h"

namespace sc {

namespace {

// Contacts closer than this count as touching; Bullet keeps points a little apart as well.
constexpr float kTouchTolerance = 0.01f;

// Bullet's small blocks (a broadphase proxy for every body added, its tree nodes) come from
// the block pool, each after a header with its size: a body taken out of the world and put
// back reuses them. Larger ones come from malloc and are counted, so they show in a frame's
// count. A block Bullet had before the switch is told apart by its address and freed alike.
constexpr std::size_t kBulletHeader = alignof(std::max_align_t);

void* CountedBulletAlloc(std::size_t size) {
    if (BlockPool::Pooling() && size + kBulletHeader <= BlockPool::kLargestBlock) {
        auto* block = static_cast<std::byte*>(BlockPool::Allocate(size + kBulletHeader));
        *reinterpret_cast<std::size_t*>(block) = size + kBulletHeader;
        return block + kBulletHeader;
    }
    AllocationCounter::Add();
    return std::malloc(size);
}

void BulletFree(void* memory) {
    if (!memory) return;
    auto* block = static_cast<std::byte*>(memory) - kBulletHeader;
    if (BlockPool::Pooling() && BlockPool::Owns(block)) {
        BlockPool::Free(block, *reinterpret_cast<std::size_t*>(block));
        return;
    }
    std::free(memory);
}

// Empties a body's compound as a new one would be, keeping its arrays: a pooled body taken
// out and put back in play asks Bullet for no memory. Removed from the back, so no child
// moves, and the bounds start over as in a fresh shape.
void ClearCompound(btCompoundShape& compound) {
    for (int i = compound.getNumChildShapes() - 1; i >= 0; --i) compound.removeChildShapeByIndex(i);
    compound.recalculateLocalAabb();
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
    // Both are plain malloc and free, so blocks from before the switch are freed alike.
    btAlignedAllocSetCustom(CountedBulletAlloc, BulletFree);
    // All bits set, so every layer meets every other until SetLayerCollision clears a bit.
    matrix_.fill(~std::uint32_t{0});
    // The filter reads matrix_ through this pointer, so later changes to the matrix need no new
    // registration.
    bullet_->filter.matrix = &matrix_;
    bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Moved scenery has its bounds refreshed where it moves, so resting scenery costs nothing.
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (never, in a well-formed shutdown) must not call back.
    for (CharacterJoint* j : joints_) {
        // Constraints refer to bodies, so they go before the bodies do.
        DropConstraint(*j);
        j->inWorld_ = false;
    }
    for (Rigidbody* b : bodies_) {
        if (b->bodyInWorld_) bullet_->world.removeRigidBody(b->body_.get());
        b->bodyInWorld_ = false;
        // With the flag cleared, a later RemoveBody returns at once instead of reaching into a
        // world that is gone.
        b->inWorld_ = false;
    }
    for (Collider* c : colliders_) {
        RemoveStandalone(*c);
        c->inWorld_ = false;
    }
}

// ---- Filtering -------------------------------------------------------------------------------

namespace {

// What the broadphase filter needs to know of one side of a pair.
struct PairSide {
    int layer = 0;
    bool moves = false;    // a body or a collider that follows one
    bool dynamic = false;  // pushed by the solver
    bool trigger = false;
    std::uint8_t heard = 0;
};

}  // namespace

bool PhysicsWorld::Meet(const btCollisionObject* a, const btCollisionObject* b,
                        const std::array<std::uint32_t, 32>& matrix) {
    auto describe = [](const btCollisionObject* o, PairSide& side) {
        if (o->getUserIndex() == BulletUserIndex::kCollider) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            side = {c->layer_, c->follows_, false, c->isTrigger_, c->heard_};
            return true;
        }
        if (o->getUserIndex() == BulletUserIndex::kBody) {
            const auto* r = static_cast<const Rigidbody*>(o->getUserPointer());
            side = {r->layer_, true, !r->isKinematic_, false, r->heard_};
            return !r->parts_.empty();
        }
        return false;
    };
    PairSide sa, sb;
    if (!describe(a, sa) || !describe(b, sb)) return false;
    if (!sa.moves && !sb.moves) return false;  // scenery never meets scenery
    if (sa.trigger && sb.trigger) return false;
    if (!((matrix[static_cast<std::size_t>(sa.layer)] >> sb.layer) & 1u)) return false;
    // Beyond the solver, which pushes dynamic bodies out of solid shapes, only the objects
    // that hear the contact care about it: a kinematic knight against a wall nobody listens
    // to is never tested.
    if (!sa.trigger && !sb.trigger && (sa.dynamic || sb.dynamic)) return true;
    const std::uint8_t event =
        sa.trigger || sb.trigger ? ContactEvents::kTrigger : ContactEvents::kCollision;
    return ((sa.heard | sb.heard) & event) != 0;
}

namespace {

bool IsTrigger(const btCollisionObject* o) {
    return o->getUserIndex() == BulletUserIndex::kCollider &&
           static_cast<const Collider*>(o->getUserPointer())->IsTrigger();
}

}  // namespace

btCollisionAlgorithm* PhysicsWorld::Bullet::Dispatcher::findAlgorithm(
    const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
    btPersistentManifold* shared, ebtDispatcherQueryType type) {
    if (type == BT_CONTACT_POINT_ALGORITHMS &&
        (IsTrigger(a->getCollisionObject()) || IsTrigger(b->getCollisionObject())) &&
        TriggerOverlapAlgorithm::Handles(a->getCollisionShape(), b->getCollisionShape())) {
        btCollisionAlgorithmConstructionInfo info(this, -1);
        info.m_manifold = shared;
        void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(info);
    }
    return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

// The callbacks the objects that would hear its contacts listen for: its own and its body's.
std::uint8_t PhysicsWorld::HeardBy(Collider& c) {
    std::uint8_t heard = c.GetGameObject().HeardContacts();
    if (const Rigidbody* body = c.AttachedRigidbody())
        heard |= body->GetGameObject().HeardContacts();
    return heard;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) return false;
    return (matrix_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) {
        Log::Error("Layer collision {}-{} not set: layers are 0-31", a, b);
        return;
    }
    // Changes one direction only, so it is called for both: separating layers 8 and 4 clears bit 4
    // in row 8 and bit 8 in row 4.
    auto set = [&](int row, int col) {
        auto& bits = matrix_[static_cast<std::size_t>(row)];
        bits = collide ? (bits | (1u << col)) : (bits & ~(1u << col));
    };
    set(a, b);
    set(b, a);
    // Pairs already found were filtered under the old matrix.
    for (Collider* c : colliders_) MarkDirty(c->GetGameObject());
    // The dirty list leads to RebuildBody, which clears the flag; a body still flagged afterwards
    // is taken out and added again by SyncBody. Either way its pairs are filtered anew.
    for (Rigidbody* r : bodies_) r->readdPending_ = true, MarkDirty(r->GetGameObject());
}

std::size_t PhysicsWorld::PairCount() const {
    return static_cast<std::size_t>(
        bullet_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(ToBt(gravity));
    // Bullet passes a new world gravity on to active bodies only, so every body has its settings
    // applied again.
    for (Rigidbody* r : bodies_) r->ApplyMotionType();
}

// ---- Registration ----------------------------------------------------------------------------

void PhysicsWorld::MarkDirty(GameObject& object) {
    for (const auto& h : dirty_)
        if (h.Get() == &object) return;
    dirty_.emplace_back(&object);
}

void PhysicsWorld::MarkSubtreeDirty(GameObject& object) {
    MarkDirty(object);
    for (Transform* child : object.GetTransform().Children())
        MarkSubtreeDirty(child->GetGameObject());
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.inWorld_) return;
    c.inWorld_ = true;
    // Only listed here; the shape and the Bullet object are made when the object is rebound.
    colliders_.push_back(&c);
    MarkDirty(c.GetGameObject());
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.inWorld_) return;
    c.inWorld_ = false;
    std::erase(colliders_, &c);
    contacts_->Forget(c);
    RemoveStandalone(c);
    if (Rigidbody* body = c.body_) RebuildWithout(*body, c);
    c.body_ = nullptr;
    c.ownerBody_ = nullptr;
    MarkDirty(c.GetGameObject());
}

void PhysicsWorld::AddBody(Rigidbody& r) {
    if (r.inWorld_) return;
    r.inWorld_ = true;
    bodies_.push_back(&r);
    // Colliders further down may now have to follow this body, so the whole subtree is rebound.
    MarkSubtreeDirty(r.GetGameObject());
    jointsPending_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& r) {
    if (!r.inWorld_) return;
    DropJointsOf(r);
    r.inWorld_ = false;
    std::erase(bodies_, &r);
    if (r.bodyInWorld_) bullet_->world.removeRigidBody(r.body_.get());
    r.bodyInWorld_ = false;
    contacts_->ShapesChanged();
    for (Collider* c : r.parts_) {
        c->body_ = nullptr;
        contacts_->Forget(*c);
    }
    r.parts_.clear();
    ClearCompound(*r.compound_);
    r.body_->setCollisionShape(r.bareShape_.get());
    MarkSubtreeDirty(r.GetGameObject());
}

void PhysicsWorld::ObjectDestroyed(GameObject& object) {
    // Normally OnDisable has taken everything out already; this catches components that were
    // never disabled properly.
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (auto* j = ComponentType::As<CharacterJoint>(c)) RemoveJoint(*j);
        if (auto* r = ComponentType::As<Rigidbody>(c)) RemoveBody(*r);
        if (auto* col = ComponentType::As<Collider>(c)) RemoveCollider(*col);
    }
    std::erase_if(dirty_, [&](const Handle<GameObject>& h) { return !h || h.Get() == &object; });
    std::erase_if(newListeners_,
                  [&](const Handle<GameObject>& h) { return !h || h.Get() == &object; });
}

void PhysicsWorld::ContactListenerAdded(GameObject& object) {
    newListeners_.emplace_back(&object);
}

// Pairs were filtered by what their objects heard when they met; an object that has come to
// hear more has its pairs found again (what touches it now is a new contact for it).
void PhysicsWorld::RefilterListeners() {
    std::vector<Handle<GameObject>> changed;
    changed.swap(newListeners_);
    auto listensThrough = [&](const GameObject& o) {
        return std::any_of(changed.begin(), changed.end(),
                           [&](const Handle<GameObject>& h) { return h.Get() == &o; });
    };
    for (Collider* c : colliders_) {
        if (!c->standaloneInWorld_) continue;
        const Rigidbody* body = c->ownerBody_;
        if (!listensThrough(c->GetGameObject()) && !(body && listensThrough(body->GetGameObject())))
            continue;
        const std::uint8_t heard = HeardBy(*c);
        if (heard == c->heard_) continue;
        c->heard_ = heard;
        bullet_->world.refreshBroadphaseProxy(c->standalone_.get());
    }
    for (Rigidbody* r : bodies_) {
        if (!r->bodyInWorld_ || !listensThrough(r->GetGameObject())) continue;
        const std::uint8_t heard = r->GetGameObject().HeardContacts();
        if (heard == r->heard_) continue;
        r->heard_ = heard;
        bullet_->world.refreshBroadphaseProxy(r->body_.get());
    }
}

// ---- Structure -------------------------------------------------------------------------------

void PhysicsWorld::SyncStructure() {
    // Rebinding may mark more objects (a body's children); take the list in rounds.
    // Both lists keep their room between frames.
    while (!dirty_.empty()) {
        syncBatch_.swap(dirty_);
        for (auto& h : syncBatch_)
            if (GameObject* o = h.Get(); o && !o->IsDestroyed()) Rebind(*o);
        syncBatch_.clear();
    }
    if (!newListeners_.empty()) RefilterListeners();
}

void PhysicsWorld::Rebind(GameObject& object) {
    Rigidbody* body = nullptr;
    for (const auto& owned : object.Components())
        if (auto* r = dynamic_cast<Rigidbody*>(owned.get()); r && r->inWorld_) {
            body = r;
            break;
        }
    Rigidbody* owner = body;
    for (Transform* t = object.GetTransform().Parent(); !owner && t; t = t->Parent())
        if (auto* r = t->GetGameObject().GetComponent<Rigidbody>(); r && r->inWorld_) owner = r;

    const glm::vec3 scale = object.GetTransform().LossyScale();
    BorrowedList<Collider*> partList(spareParts_);
    std::vector<Collider*>& parts = *partList;
    for (const auto& owned : object.Components()) {
        auto* c = dynamic_cast<Collider*>(owned.get());
        if (!c || !c->inWorld_) continue;
        RefreshShape(*c, scale);
        if (body && !c->isTrigger_) {
            RemoveStandalone(*c);
            parts.push_back(c);
            continue;
        }
        if (c->body_) RebuildWithout(*c->body_, *c);
        c->body_ = nullptr;
        c->ownerBody_ = owner;
        c->follows_ = owner != nullptr;
        EnsureStandalone(*c);
    }
    if (body) RebuildBody(*body, parts);
}

void PhysicsWorld::RebuildWithout(Rigidbody& body, const Collider& part) {
    BorrowedList<Collider*> rest(spareParts_);
    for (Collider* c : body.parts_)
        if (c != &part) rest->push_back(c);
    RebuildBody(body, *rest);
}

void PhysicsWorld::RefreshShape(Collider& c, const glm::vec3& scale) {
    if (!c.shapeDirty_ && c.shape_ && c.shapeScale_ == scale) return;
    // Whatever holds the old shape must let go of it first.
    const bool wasStandalone = c.standaloneInWorld_;
    RemoveStandalone(c);
    if (Rigidbody* body = c.body_) {
        RebuildWithout(*body, c);
        c.body_ = nullptr;
        MarkDirty(c.GetGameObject());
    }
    contacts_->ShapesChanged();
    c.shape_ = c.BuildShape(scale);
    c.shapeScale_ = scale;
    c.shapeDirty_ = false;
    if (wasStandalone) EnsureStandalone(c);
}

void PhysicsWorld::EnsureStandalone(Collider& c) {
    if (!c.shape_) RefreshShape(c, c.GetTransform().LossyScale());
    RemoveStandalone(c);
    if (!c.standalone_) c.standalone_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.standalone_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(BulletUserIndex::kCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.follows_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    Transform& t = c.GetTransform();
    c.lastPosition_ = t.TransformPoint(c.center_);
    c.lastRotation_ = t.Rotation();
    c.velocity_ = glm::vec3(0.0f);
    c.poseStamp_ = ~std::uint64_t{0};
    o.setWorldTransform(ToBt(c.lastPosition_, c.lastRotation_));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    c.layer_ = c.GetGameObject().Layer();
    c.heard_ = HeardBy(c);
    // Scenery sleeps, so scenery and resting bodies are not tested against each other.
    o.forceActivationState(c.follows_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    bullet_->world.addCollisionObject(&o, btBroadphaseProxy::AllFilter,
                                      btBroadphaseProxy::AllFilter);
    c.standaloneInWorld_ = true;
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    if (!c.standaloneInWorld_) return;
    // Kept pair tests refer to this object by pointer.
    contacts_->ShapesChanged();
    bullet_->world.removeCollisionObject(c.standalone_.get());
    c.standaloneInWorld_ = false;
}

btCollisionShape* PhysicsWorld::BodyShape(Rigidbody& r) {
    if (r.parts_.empty()) return r.bareShape_.get();
    // Bullet sweeps only convex shapes for continuous detection, so a lone centred collider is
    // used as it is rather than inside a compound.
    if (r.parts_.size() == 1 && r.parts_.front()->center_ == glm::vec3(0.0f))
        return r.parts_.front()->shape_.get();
    return r.compound_.get();
}

void PhysicsWorld::RebuildBody(Rigidbody& r, const std::vector<Collider*>& newParts) {
    // Copied first: the new parts may be the body's own list, cleared below.
    BorrowedList<Collider*> partList(spareParts_);
    std::vector<Collider*>& parts = *partList;
    parts.assign(newParts.begin(), newParts.end());
    btDiscreteDynamicsWorld& world = bullet_->world;
    contacts_->ShapesChanged();
    if (r.bodyInWorld_) world.removeRigidBody(r.body_.get());
    r.bodyInWorld_ = false;
    for (Collider* c : r.parts_) {
        contacts_->Forget(*c);
        c->body_ = nullptr;  // being rebuilt: a shape refresh below must not recurse into it
    }
    r.parts_.clear();
    if (!r.inWorld_) return;

    Transform& t = r.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    ClearCompound(*r.compound_);
    for (Collider* c : parts) {
        RefreshShape(*c, scale);
        btTransform local(btQuaternion::getIdentity(), ToBt(c->center_ * scale));
        r.compound_->addChildShape(local, c->shape_.get());
        c->body_ = &r;
        c->ownerBody_ = &r;
        c->follows_ = true;
    }
    r.parts_.assign(parts.begin(), parts.end());
    r.shapeScale_ = scale;
    r.body_->setCollisionShape(BodyShape(r));
    r.writtenPosition_ = t.Position();
    r.writtenRotation_ = t.Rotation();
    r.poseStamp_ = ~std::uint64_t{0};
    r.body_->setWorldTransform(ToBt(r.writtenPosition_, r.writtenRotation_));
    r.body_->setInterpolationWorldTransform(r.body_->getWorldTransform());
    r.ApplyMotionType();

    if (r.detection_ == CollisionDetectionMode::Continuous && !r.parts_.empty()) {
        btVector3 lo, hi;
        r.body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::min({half.x(), half.y(), half.z()});
        r.body_->setCcdMotionThreshold(smallest * 0.5f);
        r.body_->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        r.body_->setCcdMotionThreshold(0.0f);
    }
    r.layer_ = r.GetGameObject().Layer();
    r.heard_ = r.GetGameObject().HeardContacts();
    world.addRigidBody(r.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    r.bodyInWorld_ = true;
    r.readdPending_ = false;
    jointsPending_ = true;
}

void PhysicsWorld::ReaddBody(Rigidbody& r) {
    // Motion type or layer changed: filtering and Bullet's body lists must see it. The
    // constraints stay, as they belong to the bodies, not to the world's lists.
    btDiscreteDynamicsWorld& world = bullet_->world;
    if (r.bodyInWorld_) world.removeRigidBody(r.body_.get());
    for (Collider* c : r.parts_) contacts_->Forget(*c);
    r.ApplyMotionType();
    r.layer_ = r.GetGameObject().Layer();
    r.heard_ = r.GetGameObject().HeardContacts();
    r.poseStamp_ = ~std::uint64_t{0};
    world.addRigidBody(r.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    r.bodyInWorld_ = true;
    r.readdPending_ = false;
}

// ---- Poses -----------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    if (!dirty_.empty()) SyncStructure();
    // The counter spares the walk over all components when no transform has changed. A dt of 0
    // leaves measured velocities as they are, since no time passes between queries.
    if (Transform::ChangeCount() != syncedChanges_) SyncPoses(0.0f);
}

void PhysicsWorld::SyncPoses(float dt) {
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->standaloneInWorld_) SyncStandalone(*colliders_[i], dt);
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    syncedChanges_ = Transform::ChangeCount();
}

void PhysicsWorld::SyncStandalone(Collider& c, float dt) {
    Transform& t = c.GetTransform();
    // Unmoved since the last sync (the stamp refreshes the cache, so a later move changes it).
    const std::uint64_t stamp = t.PoseStamp();
    if (stamp == c.poseStamp_ && c.GetGameObject().Layer() == c.layer_) {
        // Only a real step may declare the collider at rest.
        if (dt > 0.0f) c.velocity_ = glm::vec3(0.0f);
        return;
    }
    c.poseStamp_ = stamp;
    const glm::mat4 m = t.LocalToWorld();
    // Column lengths lose the sign of a mirrored scale, hence the absolute value of shapeScale_
    // below. The small tolerance keeps rounding in the matrix from causing rebuilds.
    const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2])));
    if (glm::any(glm::greaterThan(glm::abs(scale - glm::abs(c.shapeScale_)), glm::vec3(1e-5f)))) {
        c.shapeDirty_ = true;
        // Also puts the collider back at its present pose, so nothing is left to do after it.
        RefreshShape(c, t.LossyScale());
        return;
    }
    if (c.GetGameObject().Layer() != c.layer_) {
        EnsureStandalone(c);
        return;
    }
    const glm::vec3 position(m * glm::vec4(c.center_, 1.0f));
    const glm::quat rotation = t.Rotation();
    if (position == c.lastPosition_ && rotation == c.lastRotation_) {
        if (dt > 0.0f) c.velocity_ = glm::vec3(0.0f);
        return;
    }
    // Moving 0.1 in a step of 0.02 gives a speed of 5, which VelocityOf reports for colliders
    // without a body.
    if (dt > 0.0f) c.velocity_ = (position - c.lastPosition_) / dt;
    c.lastPosition_ = position;
    c.lastRotation_ = rotation;
    c.standalone_->setWorldTransform(ToBt(position, rotation));
    // The world does not refresh the bounds of inactive objects by itself, so a moved one would
    // keep its old pairs without this call.
    bullet_->world.updateSingleAabb(c.standalone_.get());
}

void PhysicsWorld::SyncBody(Rigidbody& r) {
    if (!r.bodyInWorld_) return;
    Transform& t = r.GetTransform();
    // Checked before the pose stamp, because a changed layer or motion type does not move the
    // transform.
    if (r.readdPending_ || r.GetGameObject().Layer() != r.layer_) ReaddBody(r);
    const std::uint64_t stamp = t.PoseStamp();
    if (stamp == r.poseStamp_) return;
    // Shapes and compound offsets have the scale built in, so a new scale needs a full rebuild.
    if (!r.parts_.empty() && t.LossyScale() != r.shapeScale_) {
        RebuildBody(r, r.parts_);
        return;
    }
    r.poseStamp_ = stamp;
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    // WriteDynamicPoses records what it wrote, so movement that came from Bullet is not sent back
    // as a teleport.
    if (position == r.writtenPosition_ && rotation == r.writtenRotation_) return;
    r.writtenPosition_ = position;
    r.writtenRotation_ = rotation;
    btRigidBody& b = *r.body_;
    b.setWorldTransform(ToBt(position, rotation));
    // A kinematic body keeps its old interpolation transform, because Bullet derives its velocity
    // from the difference between that and the new pose.
    if (!r.isKinematic_) {
        // Moved by game code: a teleport, not a motion with a velocity.
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.activate(true);
    }
    bullet_->world.updateSingleAabb(&b);
}

void PhysicsWorld::WriteDynamicPoses() {
    // Parents first: writing a parent's pose moves its children's transforms along.
    // (depth, place in the body list): sorting the pairs keeps the list's order within a depth,
    // as a stable sort would, without the scratch buffer std::stable_sort takes each step.
    std::vector<std::pair<int, std::size_t>>& moved = movedBodies_;
    moved.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* r = bodies_[i];
        if (r->isKinematic_ || !r->bodyInWorld_) continue;
        r->ClampSpin();
        // A sleeping body has not moved, so its transform is left untouched.
        if (!r->body_->isActive()) continue;
        int depth = 0;
        for (const Transform* t = r->GetTransform().Parent(); t; t = t->Parent()) ++depth;
        moved.emplace_back(depth, i);
    }
    // The pairs (1, 0), (0, 3) and (0, 1) become (0, 1), (0, 3) and (1, 0): both roots are written
    // before the nested body.
    std::sort(moved.begin(), moved.end());
    for (const auto& [depth, index] : moved) {
        Rigidbody* r = bodies_[index];
        const btTransform& pose = r->body_->getWorldTransform();
        Transform& t = r->GetTransform();
        t.SetPosition(ToGlm(pose.getOrigin()));
        t.SetRotation(ToGlm(pose.getRotation()));
        // Read back: the next sync compares against what the transform now says.
        r->writtenPosition_ = t.Position();
        r->writtenRotation_ = t.Rotation();
        r->poseStamp_ = t.PoseStamp();
    }
}

// ---- Step ------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    SyncStructure();
    SyncPoses(dt);
    ConnectJoints();
    for (Rigidbody* r : bodies_) r->preStepVelocity_ = r->Velocity();
    // One step of exactly dt: no interpolation, no substeps.
    bullet_->world.stepSimulation(dt, 0, dt);
    WriteDynamicPoses();
    // The transforms of dynamic bodies changed, and colliders under them follow at next sync.
    contacts_->Deliver(contacts_->Collect(bullet_->world, kTouchTolerance));
}

}  // namespace sc
