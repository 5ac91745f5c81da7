// Coins in the race: hung on the player's throws over every island, taken by the player's weapon as
// it flies through, paid again as a reward on a won level, and kept across launches.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <vector>

#include "content/BuiltInScenes.h"
#include "content/autoplay/AutoPlayer.h"
#include "content/throwrace/Islands.h"
#include "content/throwrace/Levels.h"
#include "content/throwrace/ThrowRaceScene.h"
#include "engine/CanvasGroup.h"
#include "engine/RectTransform.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "framework/Coin.h"
#include "game/combat/ThrowController.h"
#include "game/combat/WeaponScript.h"
#include "game/core/LevelSectionSpawner.h"
#include "game/core/ObjectPooler.h"
#include "game/ui/GUIManager.h"
#include "game/ui/LevelCoinReward.h"
#include "physics/RigidBody.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Adds up the coins the player is given.
struct CoinsAdded : EventListener<PointsEvent> {
    int added = 0;
    int notes = 0;
    CoinsAdded() { EventStartListening<PointsEvent>(this); }
    ~CoinsAdded() override { EventStopListening<PointsEvent>(this); }
    void OnEvent(const PointsEvent& e) override {
        if (e.PointsMethod != PointsMethods::AddCoin) return;
        added += e.Points;
        ++notes;
    }
};

struct Race {
    test::TestWorld w;
    explicit Race(test::TestWorldOptions o = {}) : w(o) {
        SceneRegistry registry;
        RegisterBuiltInScenes(registry);
        EXPECT_TRUE(registry.Build(throwrace::kSceneName, w.world()));
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
    void TapWhenShown(std::string_view name) {
        auto shown = [&] {
            GameObject* go = w->Find(name);
            return go && go->activeInHierarchy() && CanvasGroup::EffectiveAlpha(go) >= 0.99f;
        };
        ASSERT_TRUE(StepUntil(shown, 5)) << name << " never came up";
        w.Tap(w->Find(name)->GetComponent<RectTransform>()->ScreenRect().center());
    }
    ThrowController& Player() { return *w->FindWithTag("Player")->GetComponent<ThrowController>(); }
    GameObject* Island(int k) { return LevelSectionSpawner::Instance()->listSections[static_cast<size_t>(k)].Get(); }
    std::vector<Coin*> CoinsOn(GameObject* island) {
        std::vector<Coin*> coins;
        island->GetComponentsInChildren<Coin>(coins, true);
        return coins;
    }
    std::string HudCoins() { return GUIManager::Instance()->coinsValue->text; }
    ThrowController* Thrower(bool players) {
        std::vector<ThrowController*> throwers;
        w->FindObjectsOfType(throwers);
        for (ThrowController* t : throwers)
            if (t->IsPlayer() == players) return t;
        return nullptr;
    }
    // A weapon of that thrower's kind from the pool, flown level and fast through `coin`, `aside` off its middle.
    void FlyThrough(Coin* coin, ThrowController* thrower, float aside = 0) {
        GameObject* weapon = ObjectPooler::SharedInstance->GetPooledObjectByName(thrower->IsPlayer() ? "Axe" : "Hammer");
        ASSERT_NE(weapon, nullptr);
        weapon->transform()->SetParent(nullptr, false);
        weapon->transform()->SetPosition(coin->transform()->Position() + Vec3(-3, -0.5f, aside));
        weapon->SetActive(true);
        weapon->GetComponent<WeaponScript>()->throwCtrl = thrower;
        weapon->GetComponent<WeaponScript>()->activated = true;
        auto* rb = weapon->GetComponent<RigidBody>();
        rb->SetKinematic(false);
        rb->SetUseGravity(false);
        rb->SetDetectCollisions(true);
        rb->SetVelocity({12, 0, 0});
    }
};

// The coins hang in the air between the player and the enemies, over the island, where the arc of a
// throw passes; the later levels' first islands carry more of them.
TEST(RaceCoins, CoinsHangOverTheIslandsOnThePlayersThrowsAndGrowWithTheLevels) {
    test::TestWorld w;
    World::BuildScope scope(w.world());
    std::vector<size_t> perIsland;
    for (const PrefabRef& island : throwrace::IslandTemplates()) {
        SCOPED_TRACE(island->Name());
        GameObject* copy = w->Instantiate(*island);
        std::vector<Coin*> coins;
        copy->GetComponentsInChildren<Coin>(coins, true);
        EXPECT_GE(coins.size(), 2u);
        perIsland.push_back(coins.size());
        for (Coin* c : coins) {
            const Vec3 at = c->transform()->LocalPosition();
            EXPECT_EQ(c->gameObject()->tag, "Coin");
            EXPECT_TRUE(c->PickUpFeedback) << "a taken coin glints";
            EXPECT_GT(at.z, throwrace::island::StandZ + 2) << "out of the thrower's way";
            EXPECT_LT(at.z, throwrace::island::EnemyZ - 2) << "before the enemies";
            EXPECT_LT(std::abs(at.x), throwrace::island::HalfWidth);
            EXPECT_GT(at.y, 2.5f) << "above the heads and the shields";
            EXPECT_LT(at.y, 7.f);
        }
    }
    const auto& table = throwrace::LevelTable();
    auto coinsOnFirst = [&](const throwrace::LevelPlan& level) {
        return perIsland[static_cast<size_t>(level.islands.front())];
    };
    for (size_t i = 1; i < table.size(); ++i) EXPECT_GE(coinsOnFirst(table[i]), coinsOnFirst(table[i - 1])) << i + 1;
    EXPECT_GT(coinsOnFirst(table.back()), coinsOnFirst(table.front()));
}

// A throw aimed by hand at the enemy in front takes the coin on its way, before the enemy goes down:
// one coin on the heads-up display. A second throw along the same arc finds it gone.
TEST(RaceCoins, AThrowAtAnEnemyTakesTheCoinOnItsArcOnce) {
    Race race;
    CoinsAdded coins;
    race.TapWhenShown("PlayButton");
    ThrowController& player = race.Player();
    ASSERT_TRUE(race.StepUntil([&] { return player.hasWeapon && player.weaponScript; }, 2));
    race.w.StepSeconds(1.5f);
    EXPECT_EQ(race.HudCoins(), "0");

    Vec3 target;
    // The enemy nearest the player's lane, as a player would pick it (the autoplayer only picks).
    auto* picker = race.w->CreateObject("Aim")->AddComponent<autoplay::AutoPlayer>();
    picker->SetEnabled(false);
    ASSERT_TRUE(picker->ChooseTarget(target));
    Vec2 finger;
    auto throwAt = [&] {
        ASSERT_TRUE(autoplay::AutoPlayer::ScreenPointFor(target, finger));
        race.w.Press({finger.x, finger.y - 300});
        race.w.Step(5);
        race.w.MoveTo(finger);
        race.w.Step(10);
        race.w.Release();
    };
    throwAt();
    ASSERT_TRUE(race.StepUntil([&] { return coins.notes > 0; }, 2)) << "the throw passed no coin";
    EXPECT_EQ(race.w.events().Count("RAGDOLLDOWN", "Enemy"), 0) << "the coin hangs before the enemy";
    EXPECT_EQ(coins.added, throwrace::kCoinValue);
    EXPECT_EQ(race.HudCoins(), std::to_string(throwrace::kCoinValue));
    auto taken = [&] {
        int n = 0;
        for (Coin* c : race.CoinsOn(race.Island(0))) n += !c->gameObject()->activeSelf();
        return n;
    };
    EXPECT_EQ(taken(), 1);
    EXPECT_TRUE(race.StepUntil([&] { return race.w.events().Count("RAGDOLLDOWN", "Enemy") >= 1; }, 3));

    ASSERT_TRUE(race.StepUntil([&] { return player.hasWeapon && player.weaponScript && !player.pulling; }, 4));
    throwAt();
    race.w.StepSeconds(2);
    EXPECT_EQ(taken(), 1) << "a coin is taken once";
    // The opponents' throws may have cleared the island meanwhile: the level's reward then came too.
    const bool won = race.w.events().Count("SectionCompleted", "Player") > 0;
    const int expected = throwrace::kCoinValue + (won ? race.w->FindObjectOfType<LevelCoinReward>()->Reward(0) : 0);
    EXPECT_EQ(coins.added, expected);
    EXPECT_EQ(race.HudCoins(), std::to_string(expected));
}

// Weapons flown straight through a coin on the first island: only the player's take it, and two at
// once take it once.
TEST(RaceCoins, OnlyThePlayersWeaponsTakeCoinsAndTwoAtOnceTakeOne) {
    struct Case {
        const char* what;
        bool players;
        int weapons;
        int coins;
    };
    const Case cases[] = {
        {"the player's weapon", true, 1, 1},
        {"two of the player's weapons side by side", true, 2, 1},
        {"an opponent's weapon", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Race race;
        CoinsAdded coins;
        race.w.Step();
        Coin* coin = race.CoinsOn(race.Island(0)).front();
        ThrowController* thrower = race.Thrower(c.players);
        ASSERT_NE(thrower, nullptr);
        for (int i = 0; i < c.weapons; ++i) race.FlyThrough(coin, thrower, 0.25f * static_cast<float>(i));
        race.w.StepSeconds(1);
        EXPECT_EQ(coins.added, c.coins * throwrace::kCoinValue);
        EXPECT_EQ(coin->gameObject()->activeSelf(), c.coins == 0);
    }
}

// The autoplayer wins the first level: the reward lands on top of the coins it took, in the store,
// and the next launch shows the count from the start.
TEST(RaceCoins, AWonLevelsRewardIsStoredAndTheCountSurvivesARestart) {
    test::TempDir data;
    int stored = 0;
    {
        Race race({.dataDir = data.path()});
        CoinsAdded coins;
        race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
        ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
        auto* reward = race.w->FindObjectOfType<LevelCoinReward>();
        ASSERT_NE(reward, nullptr);
        EXPECT_GT(coins.notes, 1) << "the autoplayer's throws took coins, and the level paid";
        EXPECT_EQ(coins.added, reward->levelCoins());
        stored = race.w.settings().GetInt("MyCoins");
        EXPECT_EQ(stored, coins.added);
        EXPECT_GE(stored, reward->Reward(0) + throwrace::kCoinValue);
        EXPECT_EQ(race.HudCoins(), std::to_string(stored));
        // The won screen counts up to everything the level brought once it is up.
        ASSERT_TRUE(reward->RewardLabel);
        TextLabel* count = reward->RewardLabel.Get();
        ASSERT_TRUE(race.StepUntil([&] { return GUIManager::Instance()->CanvasWonScreen->activeInHierarchy(); }, 3));
        EXPECT_EQ(count->text, "+0");
        race.w.StepSeconds(2);
        EXPECT_EQ(count->text, "+" + std::to_string(coins.added));
    }
    Race next({.dataDir = data.path()});
    next.w.Step();
    EXPECT_EQ(next.HudCoins(), std::to_string(stored));
}

// A purse edited by hand: one below zero plays from 0 (the store drops it), so the level's coins
// are the player's, on the display and in the file; a full one stays full instead of wrapping round.
TEST(RaceCoins, AStoredCountBelowZeroOrAtTheTopNeitherSwallowsNorWrapsTheCoinsWon) {
    struct Case {
        int stored;
        int shownFirst;  // on the display as play starts
        bool full;
    };
    for (const Case& c : {Case{-50, 0, false}, Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), true}}) {
        SCOPED_TRACE(c.stored);
        test::TempDir data;
        std::ofstream(data.path() / "settings.json")
            << R"({"version": 1, "values": {"MyCoins": {"int": )" << c.stored << "}}}";
        int won = 0;
        {
            Race race({.dataDir = data.path()});
            CoinsAdded coins;
            race.w.Step();
            EXPECT_EQ(race.HudCoins(), std::to_string(c.shownFirst));
            race.w->CreateObject("AutoPlayer")->AddComponent<autoplay::AutoPlayer>();
            ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("SectionCompleted", "Player") > 0; }, 60));
            race.w.Step();
            won = coins.added;
            ASSERT_GT(won, 0);
            const int expected = c.full ? std::numeric_limits<int>::max() : won;
            EXPECT_EQ(race.HudCoins(), std::to_string(expected));
            EXPECT_EQ(race.w.settings().GetInt("MyCoins"), expected);
        }
        SettingsStore again(data.path());
        EXPECT_EQ(again.GetInt("MyCoins"), c.full ? std::numeric_limits<int>::max() : won);
    }
}

// The idle player takes a coin, then the opponents reach the castle first: the level is lost, the
// coin is kept, in the store at once, and the next launch shows it.
TEST(RaceCoins, ALostLevelKeepsTheCoinsTakenInIt) {
    test::TempDir data;
    {
        Race race({.seed = 10, .dataDir = data.path()});
        CoinsAdded coins;
        race.w.StepSeconds(1);
        race.TapWhenShown("PlayButton");
        race.w.Step();
        race.FlyThrough(race.CoinsOn(race.Island(0)).front(), race.Thrower(true));
        ASSERT_TRUE(race.StepUntil([&] { return coins.added > 0; }, 1));
        ASSERT_TRUE(race.StepUntil([&] { return race.w.events().Count("GameOver", "Player") > 0; }, 60));
        EXPECT_EQ(race.w.events().Count("SectionCompleted"), 0);
        EXPECT_EQ(coins.added, throwrace::kCoinValue) << "a lost level pays no reward";
        EXPECT_EQ(race.w.settings().GetInt("MyCoins"), throwrace::kCoinValue);
    }
    Race next({.dataDir = data.path()});
    next.w.Step();
    EXPECT_EQ(next.HudCoins(), std::to_string(throwrace::kCoinValue));
}

}  // namespace
}  // namespace isle
