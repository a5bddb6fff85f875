/*
 * Checks that cached world transforms agree with values worked out afresh from the parent chain.
 * The tests read the leaf of a three-level hierarchy to fill the cache, change the leaf or an
 * ancestor, and read again. The pose stamp is a second witness: it changes after a write to the
 * transform or a move above it, and holds when unrelated transforms move.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace sc {
namespace {

// World values computed by walking the parent chain, as the cache must reproduce them.
glm::mat4 ChainMatrix(const Transform& t) {
    // The parent's matrix stands on the left, so a point passes through the local transform first
    // and the root's last.
    return t.Parent() ? ChainMatrix(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

class TransformCacheTest : public ::testing::Test {
  protected:
    Engine engine;
    // The declaration order matters, since each transform is passed as parent to the next while
    // the fixture is being constructed.
    Transform& root = GameObject::Create("Root")->GetTransform();
    Transform& mid = GameObject::Create("Mid", &root)->GetTransform();
    Transform& leaf = GameObject::Create("Leaf", &mid)->GetTransform();

    void SetUp() override {
        root.SetLocalPosition({1.0f, 2.0f, 3.0f});
        mid.SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        // With this scale the leaf's local offset of 1 puts it 2 units from mid, so an ignored
        // ancestor scale would show.
        mid.SetLocalScale({2.0f, 2.0f, 2.0f});
        leaf.SetLocalPosition({1.0f, 0.0f, 0.0f});
    }

    void ExpectLeafMatchesChain() {
        // Compared exactly, without a tolerance: the cache has to multiply the same matrices in
        // the same order as the chain walk.
        EXPECT_EQ(leaf.LocalToWorld(), ChainMatrix(leaf));
        EXPECT_EQ(leaf.Position(),
                  glm::vec3(ChainMatrix(*leaf.Parent()) * glm::vec4(leaf.LocalPosition(), 1.0f)));
        EXPECT_EQ(leaf.Rotation(),
                  root.LocalRotation() * mid.LocalRotation() * leaf.LocalRotation());
        // The expected scale is the componentwise product of the local scales; rotations between
        // the levels are not considered.
        EXPECT_EQ(leaf.LossyScale(), root.LocalScale() * mid.LocalScale() * leaf.LocalScale());
    }
};

TEST_F(TransformCacheTest, EveryKindOfAncestorChangeReachesADescendantReadBefore) {
    ExpectLeafMatchesChain();  // fills the cache down the chain
    const std::uint64_t stamp = leaf.PoseStamp();

    root.SetLocalPosition({-4.0f, 0.5f, 0.0f});
    ExpectLeafMatchesChain();
    mid.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    ExpectLeafMatchesChain();
    root.SetLocalScale({1.0f, 3.0f, 1.0f});
    ExpectLeafMatchesChain();
    root.SetPosition({7.0f, 7.0f, 7.0f});
    root.SetRotation(Transform::QuatFromEuler({0.0f, 45.0f, 0.0f}));
    ExpectLeafMatchesChain();
    EXPECT_NE(leaf.PoseStamp(), stamp);

    // Two changes before any read: the second still reaches the (already stale) leaf.
    root.SetLocalPosition({0.0f, 0.0f, 0.0f});
    mid.SetLocalPosition({0.0f, 5.0f, 0.0f});
    ExpectLeafMatchesChain();
    // Also covers the inverse matrix. Inversion rounds, so the product is compared with the
    // identity column by column within a tolerance.
    const glm::mat4 identity = leaf.WorldToLocal() * leaf.LocalToWorld();
    for (int col = 0; col < 4; ++col)
        EXPECT_NEAR(glm::length(identity[col] - glm::mat4(1.0f)[col]), 0.0f, 1e-5f);
}

TEST_F(TransformCacheTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParent) {
    Transform& other = GameObject::Create("Other")->GetTransform();
    other.SetLocalPosition({10.0f, 0.0f, 0.0f});
    const glm::vec3 before = leaf.Position();
    // Passing true keeps the world pose, so the local values have to be recomputed against the new
    // parent.
    leaf.SetParent(&other, true);
    EXPECT_NEAR(glm::length(leaf.Position() - before), 0.0f, 1e-5f);
    other.SetLocalPosition({20.0f, 0.0f, 0.0f});
    // The new parent has no rotation or scale, so its move from 10 to 20 shifts the leaf by
    // exactly that difference.
    EXPECT_NEAR(leaf.Position().x, before.x + 10.0f, 1e-4f);
    // The old parent's moves no longer touch it.
    const std::uint64_t stamp = leaf.PoseStamp();
    mid.SetLocalPosition({0.0f, -9.0f, 0.0f});
    EXPECT_EQ(leaf.PoseStamp(), stamp);
}

TEST_F(TransformCacheTest, AnUnmovedTransformKeepsItsStampWhileOthersMove) {
    const std::uint64_t stamp = leaf.PoseStamp();
    GameObject::Create("Elsewhere")->GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
    // The read would refresh a stale cache, so a needless invalidation would show in the stamp.
    leaf.Position();
    EXPECT_EQ(leaf.PoseStamp(), stamp);
    // Writing back the same value still counts as a change; the stamp records writes, not
    // differences.
    leaf.SetLocalPosition(leaf.LocalPosition());
    EXPECT_NE(leaf.PoseStamp(), stamp);
}

}  // namespace
}  // namespace sc
