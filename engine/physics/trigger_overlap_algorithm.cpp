/*
 * Finds which parts of two shapes touch and reports them as contact points in a Bullet manifold.
 * Each processCollision call empties the manifold, walks compounds down to pairs of convex parts,
 * and measures the gap of each pair, first with a cheap centre-in-box check and then with Bullet's
 * GJK distance. The manifold is made on the first call, kept between steps and given back in the
 * destructor. Shapes must pass Handles first, since the walk casts its leaves to convex shapes
 * unchecked.
 */
#include "engine/physics/trigger_overlap_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

namespace sc {

namespace {

bool ConvexOrCompoundOfConvex(const btCollisionShape* shape) {
    if (shape->isConvex()) return true;
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
    return true;
}

// Boxes, spheres and capsules hold their centre in their core (the shape less its margin).
bool CoreHoldsCentre(const btConvexShape* shape) {
    // The origin of a convex hull may lie outside the hull, so other shapes are left to the
    // solver.
    const int type = shape->getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           type == CAPSULE_SHAPE_PROXYTYPE;
}

// Whether the centre of `other` lies in the core of `box`: their cores overlap, the most common
// case of a part inside a trigger, found without the solver.
bool CentreInBoxCore(const btConvexShape* box, const btTransform& pose, const btConvexShape* other,
                     const btTransform& otherPose) {
    // The test is one-sided, so TestConvex calls it in both orders. A box 2 wide with a margin of
    // 0.04 has a core half extent of 0.96: a centre at 0.9 counts as inside, one at 0.98 goes to
    // the solver.
    if (box->getShapeType() != BOX_SHAPE_PROXYTYPE || !CoreHoldsCentre(other)) return false;
    const btVector3& point = otherPose.getOrigin();
    const btVector3 half = static_cast<const btBoxShape*>(box)->getHalfExtentsWithoutMargin();
    const btVector3 local = pose.invXform(point);
    return btFabs(local.x()) <= half.x() && btFabs(local.y()) <= half.y() &&
           btFabs(local.z()) <= half.z();
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info)
    : btCollisionAlgorithm(info) {}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

// A compound inside a compound is refused, as that child is not convex. An empty compound passes
// and yields no contacts.
bool TriggerOverlapAlgorithm::Handles(const btCollisionShape* a, const btCollisionShape* b) {
    return ConvexOrCompoundOfConvex(a) && ConvexOrCompoundOfConvex(b);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo& /*info*/,
                                               btManifoldResult* result) {
    if (!manifold_)
        manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    result->setPersistentManifold(manifold_);
    // Without this, points from the last step would linger for parts that have since moved apart.
    manifold_->clearManifold();
    TestParts(a->getCollisionShape(), a->getWorldTransform(), -1, b->getCollisionShape(),
              b->getWorldTransform(), -1, *result);
}

void TriggerOverlapAlgorithm::TestParts(const btCollisionShape* a, const btTransform& poseA,
                                        int partA, const btCollisionShape* b,
                                        const btTransform& poseB, int partB,
                                        btManifoldResult& result) const {
    // A is opened first, then B, so 2 parts against 3 give 6 tests. A child's index replaces the
    // -1 of a shape outside a compound, and goes into the contact to tell which part touched.
    if (a->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(a);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            TestParts(compound->getChildShape(i), poseA * compound->getChildTransform(i), i, b,
                      poseB, partB, result);
        return;
    }
    if (b->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(b);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            TestParts(a, poseA, partA, compound->getChildShape(i),
                      poseB * compound->getChildTransform(i), i, result);
        return;
    }
    result.setShapeIdentifiersA(-1, partA);
    result.setShapeIdentifiersB(-1, partB);
    TestConvex(static_cast<const btConvexShape*>(a), poseA, static_cast<const btConvexShape*>(b),
               poseB, result);
}

void TriggerOverlapAlgorithm::TestConvex(const btConvexShape* a, const btTransform& poseA,
                                         const btConvexShape* b, const btTransform& poseB,
                                         btManifoldResult& result) const {
    // The solver measures the cores (the shapes without their margins); the margins are the
    // rounded skin around them that touching is measured to.
    const btScalar margins = a->getMargin() + b->getMargin();
    btGjkEpaSolver2::sResults gjk;
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    // Coincident centres give no direction, and normalising a zero vector would divide by zero, so
    // fixed axes stand in.
    const btVector3 guess = between.fuzzyZero() ? btVector3(1, 0, 0) : between;
    // These values stand when the cores overlap. The gap is then the same however deep the parts
    // are: -0.54 for margins of 0.04 and 0.5.
    btScalar gap = -margins;  // cores overlap: inside
    btVector3 normalOnB = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    btVector3 pointOnB = (poseA.getOrigin() + poseB.getOrigin()) * btScalar(0.5);
    const bool centreInside =
        CentreInBoxCore(b, poseB, a, poseA) || CentreInBoxCore(a, poseA, b, poseB);
    if (!centreInside && btGjkEpaSolver2::Distance(a, poseA, b, poseB, guess, gjk)) {
        // A sphere's core is a point and its margin the radius. For two of radius 0.5, centres 1.2
        // apart give a gap of 0.2, and centres 0.9 apart give -0.1, a touch.
        gap = gjk.distance - margins;
        if (gap >= manifold_->getContactBreakingThreshold()) return;
        // From B's core towards A's (the solver gives it in A's frame); the point on B's skin.
        if (gjk.distance > SIMD_EPSILON) normalOnB = poseA.getBasis() * gjk.normal;
        pointOnB = gjk.witnesses[1] + normalOnB * b->getMargin();
    }
    result.addContactPoint(normalOnB, pointOnB, gap);
}

btScalar TriggerOverlapAlgorithm::calculateTimeOfImpact(btCollisionObject* /*a*/,
                                                        btCollisionObject* /*b*/,
                                                        const btDispatcherInfo& /*info*/,
                                                        btManifoldResult* /*result*/) {
    // A fraction of 1 leaves the whole step free, so this pair never cuts a continuous move short.
    return btScalar(1);
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace sc
