// The slowed fall: drag that follows the vertical motion, and the swing while falling.

#include <gtest/gtest.h>

#include "game/enemies/SlowDownRgb.h"
#include "physics/Physics.h"
#include "support/TestWorld.h"

namespace isle::test {
namespace {

struct Faller {
    GameObject* go;
    RigidBody* body;
    SlowDownRgb* slow;
    Transform* swing = nullptr;
};

Faller MakeFaller(TestWorld& w, bool withModel, Vec3 pos = {0, 50, 0}) {
    Faller f;
    f.go = w.Create("Parachutist");
    f.go->transform()->SetPosition(pos);
    f.body = f.go->AddComponent<RigidBody>();
    f.go->AddComponent<SphereCollider>();
    Transform* model = nullptr;
    if (withModel) {
        model = w.Create("Model", f.go->transform())->transform();
        f.swing = w.Create("Canopy", model)->transform();
    }
    f.slow = f.go->AddComponent<SlowDownRgb>([&](SlowDownRgb& s) {
        s.modelTrans = model;
        s.checkingEachFrame = 5;
    });
    return f;
}

TEST(SlowDownRgb, FallingDragComesATenthOfASecondAfterTheFallIsSeen) {
    TestWorld w;
    Faller f = MakeFaller(w, true);
    w.Step();
    EXPECT_EQ(f.body->drag, 0.f);
    // Gravity has it falling from the first step; the check sees it and waits 0.1 s.
    int switchedAt = -1;
    for (int i = 0; i < 30 && switchedAt < 0; ++i) {
        w.Step();
        if (f.body->drag == 10.f) switchedAt = i;
    }
    EXPECT_GE(switchedAt, 5);
    EXPECT_LE(switchedAt, 8);
    EXPECT_TRUE(f.slow->IsFalling());
    w.StepSeconds(1.2f);
    EXPECT_TRUE(f.slow->IsSwinging());
    // Facing along the motion: straight down.
    EXPECT_LT(glm::distance(f.go->transform()->GetChild(0)->Forward(), Vec3(0, -1, 0)), 0.05f);

    // Thrown up, the drag goes back at the next check, and the swing ends in the middle.
    f.body->SetVelocity({0, 20, 0});
    w.StepSeconds(0.15f);
    EXPECT_EQ(f.body->drag, 0.f);
    EXPECT_FALSE(f.slow->IsFalling());
    w.StepSeconds(1.2f);
    EXPECT_FALSE(f.slow->IsSwinging());
    Quat middle = glm::angleAxis(glm::radians(-90.f), Vec3(1, 0, 0));
    EXPECT_GT(std::abs(glm::dot(f.swing->LocalRotation(), middle)), 0.999f);
}

TEST(SlowDownRgb, AtRestTheDragStaysAndWithoutAModelOnlyTheDragSwitches) {
    TestWorld w;
    Faller f = MakeFaller(w, false);
    w.StepSeconds(1);
    EXPECT_EQ(f.body->drag, 10.f);
    EXPECT_EQ(f.go->transform()->ChildCount(), 0);
    f.body->SetKinematic(true);  // held exactly still
    w.StepSeconds(1);
    EXPECT_EQ(f.body->drag, 10.f);
}

TEST(SlowDownRgb, AFallThatStartsAgainDuringTheSwingDoesNotStartASecondOne) {
    TestWorld w;
    Faller f = MakeFaller(w, true, {0, 200, 0});
    w.StepSeconds(0.3f);  // the swing has started and waits its first second
    int swings = f.slow->SwingsStarted();
    EXPECT_EQ(swings, 1);
    f.body->SetVelocity({0, 3, 0});
    w.StepSeconds(0.12f);
    EXPECT_FALSE(f.slow->IsFalling());
    w.StepSeconds(0.5f);  // falling again before the swing routine looked
    EXPECT_TRUE(f.slow->IsFalling());
    EXPECT_EQ(f.slow->SwingsStarted(), swings);
}

}  // namespace
}  // namespace isle::test
