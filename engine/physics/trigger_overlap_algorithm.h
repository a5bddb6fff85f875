#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

class btCollisionShape;
class btConvexShape;
class btManifoldResult;
class btPersistentManifold;
class btTransform;

namespace sc {

// The world's narrow phase for a pair with a trigger in it. A trigger pushes nothing and hears
// only that something entered it, so the pair needs whether the shapes touch, not how deep they
// are: each step one point per touching part (or per part within the manifold's breaking
// distance), its distance the gap between the shapes, at a tenth of the cost of Bullet's
// penetration search for shapes that sit inside the trigger.
class TriggerOverlapAlgorithm : public btCollisionAlgorithm {
  public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info);
    ~TriggerOverlapAlgorithm() override;

    // Whether the test can stand in for Bullet's on these shapes (convex, or compounds of
    // convex parts).
    static bool Handles(const btCollisionShape* a, const btCollisionShape* b);

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

  private:
    void TestParts(const btCollisionShape* a, const btTransform& poseA, int partA,
                   const btCollisionShape* b, const btTransform& poseB, int partB,
                   btManifoldResult& result) const;
    void TestConvex(const btConvexShape* a, const btTransform& poseA, const btConvexShape* b,
                    const btTransform& poseB, btManifoldResult& result) const;

    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace sc
