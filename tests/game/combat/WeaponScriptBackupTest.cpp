// The older weapon component: bombs worth three at once, a fever step for every hit from the
// second of a flight on, and a bounce off the ground.

#include "CombatFixture.h"
#include "game/combat/WeaponScript_Backup.h"

namespace isle::test {
namespace {

// Starts a player's section, then makes a weapon that hangs on the player while its component is
// added and is set loose afterwards. The tests call its handlers directly or let physics move it.
class OldWeapon : public CombatFixture {
protected:
    void SetUp() override {
        player = MakePlayer();
        w.Step();
        GameEvent::Trigger("SectionStart");
        w.StepSeconds(0.5f);
        auto* go = w.Create("OldAxe");
        go->transform()->SetParent(player->transform());
        go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetUseGravity(true); });
        go->AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.2f; });
        weapon = go->AddComponent<WeaponScript_Backup>();
        go->transform()->SetParent(nullptr);
    }
    // The box stands at (30, 0, 30), away from the action, so its contacts come from the direct
    // calls alone.
    Collider* Thing(std::string tag) {
        return MakeBox(tag, tag, {30, 0, 30}, {1, 1, 1}, true)->GetComponent<Collider>();
    }
    ThrowController* player = nullptr;
    WeaponScript_Backup* weapon = nullptr;
};

TEST_F(OldWeapon, ScoresBombsAsThreeAndStepsTheFeverFromTheSecondHitOfAFlight) {
    ASSERT_TRUE(weapon->throwCtrl == player);
    weapon->activated = true;
    weapon->OnTriggerEnter(Thing("Enemy"));
    EXPECT_EQ(w.events().Count("FEVERUPDATE"), 0);
    // Enemy, bomb, enemy: two single points, one triple, and fever steps of 0 + 1 + 1 = 2.
    weapon->OnTriggerEnter(Thing("Bomb"));
    weapon->OnTriggerEnter(Thing("Enemy"));
    EXPECT_EQ(w.events().Count("PointUser"), 2);
    EXPECT_EQ(w.events().Count("3PointUser"), 1);
    EXPECT_EQ(w.events().Count("FEVERUPDATE"), 2);
    // The hit count is cleared on an update, not at the moment the flag drops, hence the step
    // before the check.
    weapon->activated = false;
    w.Step();
    EXPECT_EQ(weapon->numOfHits, 0) << "a weapon at rest forgets its flight's hits";
    weapon->OnTriggerEnter(Thing("INCASTLE"));
    EXPECT_FALSE(player->pulling);
}

TEST_F(OldWeapon, BouncesOffTheGroundAtLeastAtItsMinimumSpeed) {
    MakeGround();
    weapon->minVelocity = 4;
    weapon->transform()->SetPosition({0, 1, 0});
    auto* rb = weapon->GetComponent<RigidBody>();
    // The weapon starts downwards, so the first upward speed seen is the bounce.
    rb->SetVelocity({1, -1, 0});
    bool bounced = false;
    for (int i = 0; i < 60 && !bounced; ++i) {
        w.Step();
        bounced = rb->Velocity().y > 0;
    }
    ASSERT_TRUE(bounced);
    const auto& entries = w.console().Entries();
    // rfind from position 0 matches the start of the text, whatever direction follows it.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [](const LogEntry& e) { return e.text.rfind("Out Direction: ", 0) == 0; });
    ASSERT_NE(it, entries.end());
    // 3.5 rather than 4, because gravity takes about 0.2 units/s from the climb in each 0.02 s
    // step.
    EXPECT_GE(glm::length(rb->Velocity()), 3.5f);
}

}  // namespace
}  // namespace isle::test
