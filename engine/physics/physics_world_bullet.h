#pragma once

#include <array>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.h"

namespace sc {

// The Bullet world behind PhysicsWorld, shared by the files that implement it (bodies and
// structure, joints, queries).
struct PhysicsWorld::Bullet {
    // Bullet's default filter keeps static and kinematic objects apart; ours decides by layer
    // and by what can move, so that kinematic bodies meet each other and scenery.
    struct Filter : btOverlapFilterCallback {
        const std::array<std::uint32_t, 32>* matrix = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return Meet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                        static_cast<const btCollisionObject*>(p1->m_clientObject), *matrix);
        }
    };

    // A busy stage keeps about 40 contact manifolds and 70 collision algorithms; Bullet's
    // default pools of 4 096 each cost 4 MB written at every world's start. Past a pool's end
    // Bullet takes the heap, so a larger scene still plays the same.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    // Pairs with a trigger in them get the overlap test instead of Bullet's contact search.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                            const btCollisionObjectWrapper* b,
                                            btPersistentManifold* shared,
                                            ebtDispatcherQueryType type) override;
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
};

}  // namespace sc
