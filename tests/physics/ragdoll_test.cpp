/*
 * Builds a jointed ragdoll above a floor and checks it through kinematic and dynamic phases. SetUp
 * creates the parts parent first, so that each joint can connect to a body that already exists,
 * and stores every part's local pose. The tests then switch all bodies together with SetKinematic,
 * step the engine, and compare world positions and joint gaps. Index 2 in the position lists is
 * the head, following the order of the Add calls.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_joint.h"
#include "physics_scene.h"

namespace sc {
namespace {

using test::Steps;

// A knight's ragdoll: hips, spine, head and four limbs, each a capsule on its own kinematic
// body, nested the way a rig is, joined to its parent part.
class RagdollTest : public ::testing::Test {
  protected:
    struct Part {
        GameObject* object;
        Rigidbody* body;
        glm::vec3 localPosition;
    };

    void SetUp() override {
        // The hips and spine references are still used after later parts are appended. Seven parts
        // fit into the eight places; a ninth would move the vector's storage and leave those
        // references dangling.
        parts.reserve(8);  // Add hands out references into it
        MakeFloor();
        knight = GameObject::Create("Knight");
        knight->GetTransform().SetPosition({0, 2, 0});
        Part& hips = Add("Hips", nullptr, {0, 0, 0});
        Part& spine = Add("Spine", &hips, {0, 0.5f, 0});
        Add("Head", &spine, {0, 0.5f, 0});
        Add("ArmL", &spine, {-0.4f, 0.3f, 0});
        Add("ArmR", &spine, {0.4f, 0.3f, 0});
        Add("LegL", &hips, {-0.2f, -0.6f, 0});
        Add("LegR", &hips, {0.2f, -0.6f, 0});
    }

    // Centred at -0.5 and 1 high, so the surface lies at y = 0.
    void MakeFloor() { test::MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, test::kGroundLayer); }

    Part& Add(const std::string& name, Part* parent, const glm::vec3& local) {
        // A part without a parent hangs directly under the knight, which has no body and therefore
        // stays in place while the parts fall.
        Transform* under = parent ? &parent->object->GetTransform() : &knight->GetTransform();
        GameObject* o = GameObject::Create(name, under);
        o->GetTransform().SetLocalPosition(local);
        o->SetLayer(test::kActorLayer);
        o->SetTag("Player");
        auto& capsule = o->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.1f);
        capsule.SetHeight(0.4f);
        auto& body = o->AddComponent<Rigidbody>();
        body.SetIsKinematic(true);
        // The root part gets no joint, so the checks below have to allow for a missing one.
        if (parent) {
            auto& joint = o->AddComponent<CharacterJoint>();
            joint.SetConnectedBody(parent->body);
            // The anchor is the part's own origin. WorstJointGap depends on this, as it takes the
            // part's position for the pivot.
            joint.SetAnchor({0, 0, 0});
            joint.SetTwistLimits(-20, 20);
            joint.SetSwingLimits(40, 40);
        }
        parts.push_back({o, &body, local});
        return parts.back();
    }

    void SetKinematic(bool kinematic) {
        for (Part& p : parts) p.body->SetIsKinematic(kinematic);
    }

    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        for (const Part& p : parts) out.push_back(p.object->GetTransform().Position());
        return out;
    }

    // Every joint's pivot must stay where both bodies agree it is.
    float WorstJointGap() const {
        float worst = 0.0f;
        for (const Part& p : parts) {
            if (auto* joint = p.object->GetComponent<CharacterJoint>()) {
                const glm::vec3 pivot = p.object->GetTransform().Position();
                // The connected body is also the transform parent, so localPosition can be applied
                // to it. With the hips unrotated at (0, 2, 0), LegL is expected at (-0.2, 1.4, 0).
                const Transform& parent = joint->ConnectedBody()->GetTransform();
                const glm::vec3 expected = parent.TransformPoint(p.localPosition);
                // The pivot is the child's origin, which sits at localPosition in the parent.
                worst = std::max(worst, glm::length(pivot - expected));
            }
        }
        return worst;
    }

    Engine engine;
    GameObject* knight = nullptr;
    std::vector<Part> parts;
};

TEST_F(RagdollTest, StaysPutWhileKinematicAndCollapsesWhenReleased) {
    const auto start = Positions();
    Steps(engine, 50);
    // Compared exactly: a kinematic part may not drift at all during the 50 steps.
    EXPECT_EQ(Positions(), start) << "kinematic parts follow the rig, not gravity";
    for (const Part& p : parts) {
        if (auto* joint = p.object->GetComponent<CharacterJoint>()) {
            EXPECT_TRUE(joint->IsConnected());
        }
    }

    SetKinematic(false);
    Steps(engine, 100);
    const auto fallen = Positions();
    // The head starts at 2 + 0.5 + 0.5 = 3, so it has to end below 2.
    EXPECT_LT(fallen[2].y, start[2].y - 1.0f) << "the head came down";
    for (const glm::vec3& p : fallen) EXPECT_GT(p.y, -0.2f) << "nothing fell through the floor";
    EXPECT_LT(WorstJointGap(), 0.1f) << "the joints held the limbs together";
}

TEST_F(RagdollTest, ReviveRestoresThePoseAndASecondReleaseStillHolds) {
    const auto start = Positions();
    SetKinematic(false);
    Steps(engine, 60);
    // Revive: kinematic again, parts back at their saved local poses.
    SetKinematic(true);
    // The bodies are kinematic before the pose is written, so gravity and the joints no longer
    // pull the parts away from it. As the knight never moved, the saved local poses also bring
    // back the old world positions.
    for (Part& p : parts) {
        p.object->GetTransform().SetLocalPosition(p.localPosition);
        // glm takes w first, so this is the identity rotation.
        p.object->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    Steps(engine, 20);
    const auto revived = Positions();
    for (std::size_t i = 0; i < start.size(); ++i)
        EXPECT_LT(glm::length(revived[i] - start[i]), 1e-4f) << parts[i].object->Name();

    // The joints have now been through a fall and a reset, and must hold again without being
    // rebuilt.
    SetKinematic(false);
    Steps(engine, 100);
    EXPECT_LT(Positions()[2].y, start[2].y - 1.0f);
    EXPECT_LT(WorstJointGap(), 0.1f);
    for (const Part& p : parts) {
        if (auto* joint = p.object->GetComponent<CharacterJoint>()) {
            EXPECT_TRUE(joint->IsConnected());
        }
    }
}

}  // namespace
}  // namespace sc
