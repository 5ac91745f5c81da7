#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"

namespace isle::test {
namespace {

float AngleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)) * kRad2Deg; }

// A ragdoll's arm: a kinematic shoulder and two bones hanging under it, kinematic while it stands.
TEST(Joints, CharacterJointedChainHangsAndSwingsWithoutFallingApart) {
    EngineWorld w;
    GameObject* bones[3];
    // Made from the hand up, then hung under each other, as a character's bones may come.
    for (int i = 2; i >= 0; --i)
        bones[i] = MakeBox(w, "Bone" + std::to_string(i), {0, 5.f - i, 0}, {0.2f, 1, 0.2f}, Kind::Kinematic);
    for (int i = 1; i < 3; ++i) {
        bones[i]->transform()->SetParent(bones[i - 1]->transform());
        bones[i]->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.connectedBody = &Body(bones[i - 1]);
            j.anchor = {0, 0.5f, 0};
            j.axis = {0, 1, 0};
            j.swingAxis = {1, 0, 0};
        });
    }
    w.StepSeconds(0.5f);
    EXPECT_NEAR(bones[2]->transform()->Position().y, 3, 1e-4f);
    ASSERT_TRUE(bones[2]->GetComponent<CharacterJoint>()->IsConnected());

    // Knocked down: the lower bones go free and the last one is struck sideways.
    Body(bones[1]).SetKinematic(false);
    Body(bones[2]).SetKinematic(false);
    Body(bones[2]).AddForce({3, 0, 0}, ForceMode::VelocityChange);
    float maxSwing = 0, maxGap = 0, maxBend = 0, lowest = 10;
    for (int frame = 0; frame < 180; ++frame) {
        w.Step();
        for (int i = 1; i < 3; ++i) {
            Vec3 top = bones[i]->transform()->TransformPoint({0, 0.5f, 0});
            Vec3 socket = bones[i - 1]->transform()->TransformPoint({0, -0.5f, 0});
            maxGap = std::max(maxGap, glm::length(top - socket));
            maxBend = std::max(maxBend, AngleBetween(bones[i]->transform()->Up(), bones[i - 1]->transform()->Up()));
        }
        maxSwing = std::max(maxSwing, bones[2]->transform()->Position().x);
        lowest = std::min(lowest, bones[2]->transform()->Position().y);
    }
    EXPECT_LT(maxGap, 0.05f);
    EXPECT_GT(maxSwing, 0.3f);
    EXPECT_LT(maxBend, 48.f);  // swing limits of 40° with a little give
    EXPECT_GT(lowest, 2.5f);
    EXPECT_EQ(bones[0]->transform()->Position(), Vec3(0, 5, 0));
}

TEST(Joints, FixedJointHoldsTheRelativePoseAndLetsGoWithItsBody) {
    EngineWorld w;
    GameObject* a = MakeBox(w, "A", {0, 5, 0}, {1, 1, 1}, Kind::Dynamic);
    GameObject* b = MakeBox(w, "B", {1.5f, 5, 0}, {1, 1, 1}, Kind::Dynamic);
    auto* joint = b->AddComponent<FixedJoint>([&](FixedJoint& j) { j.connectedBody = &Body(a); });
    Body(a).SetAngularVelocity({0, 0, 2});
    w.StepSeconds(1);
    Vec3 offset = a->transform()->InverseTransformPoint(b->transform()->Position());
    EXPECT_NEAR(glm::length(offset - Vec3(1.5f, 0, 0)), 0, 0.05f);
    EXPECT_LT(a->transform()->Position().y, 1);  // they fall together

    // Disabled, it holds nothing; the bodies part.
    joint->SetEnabled(false);
    Body(b).SetVelocity({3, 0, 0});
    w.StepSeconds(0.5f);
    EXPECT_GT(glm::length(b->transform()->Position() - a->transform()->Position()), 2.f);
}

}  // namespace
}  // namespace isle::test
