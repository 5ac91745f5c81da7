// The two-bone limb solver: reachable targets are reached, others stretch the limb at them, the
// bones keep their lengths, and the solve comes after the frame's animation pose.

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/TwoBoneIK.h"
#include "support/EngineWorld.h"

namespace isle {
namespace {

struct Limb {
    test::EngineWorld w;
    Transform* upper;
    Transform* lower;
    Transform* tip;
    Transform* target;
    Transform* hint;
    TwoBoneIK* ik;

    // Thigh 0.5 long, shin 0.4, hanging down from (0, 1, 0).
    Limb() {
        GameObject* root = w.Create("Model");
        upper = w.Create("Thigh", root->transform())->transform();
        upper->SetLocalPosition({0, 1, 0});
        lower = w.Create("Shin", upper)->transform();
        lower->SetLocalPosition({0, -0.5f, 0});
        tip = w.Create("Foot", lower)->transform();
        tip->SetLocalPosition({0, -0.4f, 0});
        target = w.Create("Target")->transform();
        hint = w.Create("Knee")->transform();
        // A leg hanging straight has no bend to continue, so this point in front of it, at z = 2,
        // settles which side the knee goes to.
        hint->SetPosition({0, 0.6f, 2});
        ik = root->AddComponent<TwoBoneIK>([&](TwoBoneIK& k) {
            k.upper = upper;
            k.lower = lower;
            k.tip = tip;
            k.target = target;
            k.hint = hint;
        });
    }
    // Both lengths are measured between world positions after the solve, so moving or scaling a
    // joint instead of turning it would show up here.
    float Thigh() const { return math::Distance(upper->Position(), lower->Position()); }
    float Shin() const { return math::Distance(lower->Position(), tip->Position()); }
};

TEST(TwoBoneIK, ReachesReachableTargetsAndBendsTowardsTheHint) {
    // The goals lie about 0.67, 0.62, 0.80 and 0.67 from the hip at (0, 1, 0), inside the range
    // the bones can span: 0.5 - 0.4 = 0.1 up to 0.5 + 0.4 = 0.9.
    for (Vec3 goal : {Vec3{0, 0.4f, 0.3f}, Vec3{0.3f, 0.5f, -0.2f}, Vec3{0, 0.2f, 0}, Vec3{-0.5f, 1.2f, 0.4f}}) {
        Limb l;
        l.target->SetPosition(goal);
        l.w.Step();
        EXPECT_LT(math::Distance(l.tip->Position(), goal), 0.001f) << goal.x << "," << goal.y << "," << goal.z;
        EXPECT_NEAR(l.Thigh(), 0.5f, 1e-4f);
        EXPECT_NEAR(l.Shin(), 0.4f, 1e-4f);
    }
    Limb l;
    // The goal is 0.61 from the hip, which leaves two knee positions in the plane x = 0: z near
    // 0.39 in front or near -0.26 behind. The 0.1 bound below tells them apart.
    l.target->SetPosition({0, 0.4f, 0.1f});
    l.w.Step();
    EXPECT_GT(l.lower->Position().z, 0.1f);  // the knee goes forward, to the hint's side
}

TEST(TwoBoneIK, AnUnreachableTargetStretchesTheLimbStraightAtIt) {
    Limb l;
    // About 1.8 from the hip, twice the limb's full reach of 0.9.
    const Vec3 goal{1.5f, 1, 1};
    l.target->SetPosition(goal);
    l.w.Step();
    const Vec3 dir = math::Normalized(goal - l.upper->Position());
    EXPECT_LT(math::Distance(l.lower->Position(), l.upper->Position() + dir * 0.5f), 1e-3f);
    EXPECT_LT(math::Distance(l.tip->Position(), l.upper->Position() + dir * 0.9f), 1e-3f);
    EXPECT_NEAR(l.Thigh(), 0.5f, 1e-4f);
    EXPECT_NEAR(l.Shin(), 0.4f, 1e-4f);
}

TEST(TwoBoneIK, OffOrWithoutWeightItLeavesTheAnimationsPose) {
    for (bool off : {true, false}) {
        Limb l;
        if (off) l.ik->SetEnabled(false);
        else l.ik->weight = 0;
        l.target->SetPosition({0, 0.4f, 0.3f});
        l.w.Step();
        // The untouched foot hangs at 1 - 0.5 - 0.4 = 0.1.
        EXPECT_LT(math::Distance(l.tip->Position(), {0, 0.1f, 0}), 1e-4f);
    }
    Limb half;
    half.ik->weight = 0.5f;
    half.target->SetPosition({0, 0.4f, 0.3f});
    half.w.Step();
    // At half weight only bounds are checked: the foot has left its rest pose, about 0.42 from the
    // goal, but has not arrived.
    const float d = math::Distance(half.tip->Position(), {0, 0.4f, 0.3f});
    EXPECT_GT(d, 0.01f);
    EXPECT_LT(d, math::Distance(Vec3{0, 0.1f, 0}, {0, 0.4f, 0.3f}));
}

TEST(TwoBoneIK, SolvesAfterTheAnimatorHasPosedTheLimb) {
    Limb l;
    auto controller = std::make_shared<AnimatorController>();
    controller->State("Run", 1.f);
    // The animator joins the solver's own object after it, so the order tested here does not come
    // from the solver having been added last.
    l.upper->Parent()->gameObject()->AddComponent<Animator>([&](Animator& a) {
        a.controller = controller;
        // The clip swings the thigh back every frame.
        a.poseHook = [](Animator& an, std::string_view, float) {
            an.transform()->Find("Thigh")->SetLocalEulerAngles({-40, 0, 0});
            an.transform()->Find("Thigh/Shin")->SetLocalEulerAngles({0, 0, 0});
        };
    });
    // The goal is about 0.73 from the hip, while the clip's straight leg puts the foot 0.9 away.
    // If the pose were applied last, the foot would miss by at least 0.16.
    l.target->SetPosition({0.1f, 0.3f, 0.2f});
    for (int f = 0; f < 5; ++f) {
        l.w.Step();
        EXPECT_LT(math::Distance(l.tip->Position(), l.target->Position()), 0.001f);
    }
}

}  // namespace
}  // namespace isle
