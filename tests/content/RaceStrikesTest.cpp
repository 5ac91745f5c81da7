// An enemy of the race felled by the player's throw is the player's point, exactly once, however the
// weapon met it: high or low, beside it at a swinging arm, skidding along the ground into its feet,
// or lying at its feet and knocked into it by the next throw.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/autoplay/AutoPlayer.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/TextLabel.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/MyGameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/enemies/RagdollScript.h"
#include "physics/RigidBody.h"
#include "support/SceneWorld.h"

namespace isle {
namespace {

struct Race : test::SceneWorld {
    Race() : SceneWorld(throwrace::kSceneName, {.seed = 3}) {}
    ThrowController& Player() { return *w->FindWithTag("Player")->GetComponent<ThrowController>(); }
    // The enemies on the player's island, left to right as the player sees them.
    std::vector<RagdollScript*> Enemies() {
        std::vector<RagdollScript*> found;
        LevelSectionSpawner::Instance()->listSections[0]->GetComponentsInChildren<RagdollScript>(found, true);
        std::sort(found.begin(), found.end(), [](RagdollScript* a, RagdollScript* b) {
            return a->transform()->Position().x < b->transform()->Position().x;
        });
        return found;
    }
    void Start() {
        TapWhenShown("PlayButton");
        w.Step();
    }
    // One of the player's weapons in flight from `at`, turned by `euler`, moving at `velocity`.
    GameObject* Flying(Vec3 at, Vec3 euler, Vec3 velocity) {
        GameObject* weapon = ObjectPooler::SharedInstance->GetPooledObjectByName("Axe");
        weapon->SetActive(true);
        auto* ws = weapon->GetComponent<WeaponScript>();
        ws->throwCtrl = Ref<ThrowController>(&Player());
        weapon->transform()->SetParent(nullptr, true);
        weapon->transform()->SetPosition(at);
        weapon->transform()->SetEulerAngles(euler);
        auto* body = ws->body();
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetDetectCollisions(true);
        body->SetVelocity(velocity);
        ws->activated = true;
        return weapon;
    }
    // A throw as a player makes it: press low on the screen, drag to where the enemy stands, let go.
    void ThrowByHandAt(Vec3 aim) {
        ThrowController& player = Player();
        ASSERT_TRUE(StepUntil([&] { return player.hasWeapon && player.weaponScript && !player.pulling; }, 3));
        Vec2 finger;
        ASSERT_TRUE(autoplay::AutoPlayer::ScreenPointFor(aim, finger));
        w.Press({finger.x, finger.y - 300});
        w.Step(5);
        w.MoveTo(finger);
        w.Step(10);
        w.Release();
    }
    std::string PlayersRow() {
        return Find("Numbers", Find("BarPlayer1"))->GetComponent<TextLabel>()->text;
    }
};

// Lying flat on the ground, the weapon's head towards the enemies.
constexpr Vec3 kLying{90, 0, 0};

TEST(RaceStrikes, EveryWayAThrowFellsAnEnemyScoresItsPointOnce) {
    struct Case {
        const char* what;
        // From where and how fast the weapon comes, relative to the enemy's feet; a second weapon
        // (when `pushed`) lies there first, in the way.
        Vec3 from;
        Vec3 euler;
        Vec3 velocity;
        bool pushed;
    };
    const Case cases[] = {
        {"at the chest", {0, 1.4f, -3}, {0, 0, 0}, {0, 1.5f, 8}, false},
        {"at the shins", {0, 0.35f, -3}, {0, 0, 0}, {0, 1.5f, 8}, false},
        {"coming down beside it, at its hand", {1.0f, 1.5f, -0.8f}, {0, 0, 0}, {0.14f, -7.6f, 6.9f}, false},
        {"skidding along the ground into its feet", {0, 0.15f, -2.5f}, kLying, {0, 0, 6}, false},
        {"skidding slowly into its feet", {0, 0.15f, -1.5f}, kLying, {0, 0, 3}, false},
        {"lying at its feet and knocked into them by the next throw", {0, 0.15f, -3.5f}, kLying, {0, 0, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race race;
        race.Start();
        RagdollScript& enemy = *race.Enemies().front();
        const Vec3 feet = enemy.transform()->Position();
        if (c.pushed) {
            race.Flying(feet + Vec3{0, 0.15f, -1.5f}, kLying, {0, 0, 0});
            race.w.StepSeconds(0.5f);
            ASSERT_FALSE(enemy.GotAimed) << "the lying weapon alone fells nothing";
        }
        race.w.events().Clear();
        race.Flying(feet + c.from, c.euler, c.velocity);
        if (!race.StepUntil([&] { return enemy.GotAimed; }, 3)) {
            ADD_FAILURE() << "the enemy still stands";
            continue;
        }
        EXPECT_TRUE(LevelSectionSpawner::StruckByThePlayer(enemy));
        // The body tumbling round the weapon, and the weapon lying by it, score no more.
        race.w.StepSeconds(2);
        EXPECT_EQ(race.w.events().Count("RAGDOLLDOWN", "Enemy"), 1);
        EXPECT_EQ(race.w.events().Count("PointUser"), 1);
        EXPECT_EQ(MyGameManager::Instance()->scorePlayer(), 1);
    }
}

// The tester's level: throws by hand at each enemy's legs, and beside its feet; both fall to the
// player's throws, and the won screen's row says both were the player's.
TEST(RaceStrikes, BothEnemiesFelledByThrowsAtTheirLegsFillThePlayersRow) {
    Race race;
    race.Start();
    race.w.StepSeconds(1.5f);  // the follow camera settles behind the player
    const std::vector<RagdollScript*> enemies = race.Enemies();
    ASSERT_EQ(enemies.size(), 2u);
    const float aimAt[] = {0.4f, 0.5f};  // metres over the ground: the knees and the shins' tops
    const float beside[] = {0.9f, -0.5f};
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 feet = enemies[i]->transform()->Position();
        for (int tries = 0; tries < 6 && !enemies[i]->GotAimed; ++tries) {
            race.ThrowByHandAt({feet.x + beside[i], aimAt[i], throwrace::island::EnemyZ});
            race.StepUntil([&] { return enemies[i]->GotAimed; }, 1.2f);
        }
        ASSERT_TRUE(enemies[i]->GotAimed);
        ASSERT_TRUE(LevelSectionSpawner::StruckByThePlayer(*enemies[i]));
    }
    ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 3));
    EXPECT_EQ(race.w.events().Count("PointUser"), 2);
    EXPECT_EQ(MyGameManager::Instance()->scorePlayer(), 2);
    EXPECT_EQ(race.PlayersRow(), "2 / 2");
}

}  // namespace
}  // namespace isle
