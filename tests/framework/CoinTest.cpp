/*
 * Checks who can take a coin, first by calling the pick-up directly and then by moving bodies
 * through its trigger. A successful pick-up raises a points event, which a listener on the test's
 * stack adds up, and switches the coin's object off. The listener is registered by hand, so each
 * test also has to unregister it before it goes out of scope.
 */
#include <gtest/gtest.h>

#include "framework/Coin.h"
#include "physics/RigidBody.h"
#include "physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Adds up the coins the player is given.
struct Coins : EventListener<PointsEvent> {
    int added = 0;
    void OnEvent(const PointsEvent& e) override { added += e.PointsMethod == PointsMethods::AddCoin ? e.Points : 0; }
};

TEST(Coin, OnlyThePlayerPicksItUpAndOnlyOnce) {
    test::TestWorld w;
    Coins coins;
    EventStartListening<PointsEvent>(&coins);
    auto* coin = w.Create("Coin")->AddComponent<Coin>([](Coin& c) { c.PointsToAdd = 5; });
    GameObject* enemy = w.Create("Bot");
    enemy->tag = "Enemy";
    GameObject* player = w.Create("Player");
    player->tag = "Player";
    // The hand carries no player tag itself, so accepting it depends on looking up through its
    // parents.
    GameObject* hand = w.Create("Hand", player->transform());

    EXPECT_FALSE(coin->PickUp(enemy));
    EXPECT_TRUE(coin->PickUp(hand));  // a part of the player counts
    // The coin is already spent, so even the tagged player is refused and the total stays 5, not
    // 10.
    EXPECT_FALSE(coin->PickUp(player));
    EXPECT_EQ(coins.added, 5);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EventStopListening<PointsEvent>(&coins);
}

// The player's body runs through the coin's trigger, as in play; a bot running through it first is ignored.
TEST(Coin, APlayerRunningThroughTakesIt) {
    test::TestWorld w;
    Coins coins;
    EventStartListening<PointsEvent>(&coins);
    GameObject* coinObj = w.Create("Coin");
    coinObj->AddComponent<SphereCollider>([](SphereCollider& c) { c.isTrigger = true; });
    coinObj->AddComponent<Coin>([](Coin& c) { c.PointsToAdd = 3; });
    // Builds a kinematic sphere that the test moves by its transform. Bot and player differ only
    // in name and tag, so a different outcome comes from who they are, not from how they move.
    auto runner = [&](const char* name, const char* tag, float z) {
        GameObject* go = w.Create(name);
        go->tag = tag;
        go->transform()->SetPosition({-3, 0, z});
        go->AddComponent<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
        go->AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.3f; });
        return go;
    };
    GameObject* bot = runner("Bot", "Enemy", 0);
    for (int i = 0; i < 40; ++i) {
        // Runs from x = -3 to -3 + 0.15 * 39 = 2.85, past the coin at the origin. A step is half
        // the runner's 0.3 radius, so it overlaps the coin for several frames and cannot jump over
        // it.
        bot->transform()->SetPosition({-3 + 0.15f * i, 0, 0});
        w.Step();
    }
    EXPECT_EQ(coins.added, 0);
    EXPECT_TRUE(coinObj->activeSelf());
    GameObject* player = runner("Player", "Player", 0);
    for (int i = 0; i < 40; ++i) {
        player->transform()->SetPosition({-3 + 0.15f * i, 0, 0});
        w.Step();
    }
    EXPECT_EQ(coins.added, 3);
    EXPECT_FALSE(coinObj->activeSelf());
    EventStopListening<PointsEvent>(&coins);
}

}  // namespace
}  // namespace isle
