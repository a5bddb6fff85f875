/*
 * Checks that objects tagged "Shield" or "Terrain" neither capture a foothold nor raise the
 * knight's castle count. The fixture builds a stage of two sections and keeps the foothold that is
 * not the top one; the test then adds tagged probes and runs a frame before looking at the result.
 */
#include <gtest/gtest.h>

#include "common/game_layers.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/foothold.h"
#include "gameplay/player.h"
#include "stage/level_mgr.h"
#include "tests/support/stage_harness.h"

namespace sc::test {
namespace {

// The first section's foothold, entered by colliders the test moves into its trigger.
class FootholdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        stage = std::make_unique<StageHarness>(
            LevelDataList{StageHarness::Section(3, "Stage_tuto_0001"),
                          StageHarness::Section(3, "Stage_tuto_0002")});
        // The top's foothold is told apart only by "Top" in its object name. If no other foothold
        // is found, the assertion below fails in SetUp and the test body does not run.
        for (Foothold* f : FindObjectsOfType<Foothold>())
            if (f->GetGameObject().Name().find("Top") == std::string::npos) foothold = f;
        ASSERT_NE(foothold, nullptr);
    }

    // A kinematic box of `tag` dropped into the foothold's trigger.
    void Enter(const std::string& tag) {
        GameObject* probe = GameObject::Create("Probe");
        probe->SetTag(tag);
        probe->SetLayer(GameLayers::kPlayer);
        probe->AddComponent<BoxCollider>().SetSize(glm::vec3(0.3f));
        probe->AddComponent<Rigidbody>().SetIsKinematic(true);
        probe->GetTransform().SetPosition(foothold->GetTransform().Position() +
                                          glm::vec3(0.0f, 0.5f, 0.0f));
    }

    std::unique_ptr<StageHarness> stage;
    Foothold* foothold = nullptr;
};

TEST_F(FootholdTest, AnythingNotTaggedPlayerIsIgnored) {
    Enter("Shield");
    Enter("Terrain");
    stage->Frame();
    EXPECT_FALSE(foothold->IsCaptured());
    EXPECT_EQ(stage->Knight().CurrentCastleIdx(), 0);
}

}  // namespace
}  // namespace sc::test
