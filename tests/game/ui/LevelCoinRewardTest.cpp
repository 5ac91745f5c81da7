#include <gtest/gtest.h>

#include "engine/TextLabel.h"
#include "game/core/MyGameManager.h"
#include "game/ui/LevelCoinReward.h"
#include "support/TestWorld.h"

namespace isle {
namespace {

// Adds up the coins paid out.
struct Coins : EventListener<PointsEvent> {
    int added = 0;
    void OnEvent(const PointsEvent& e) override { added += e.PointsMethod == PointsMethods::AddCoin ? e.Points : 0; }
};

// How a level ends decides the reward: only a won level pays, once, more for a level further on; the
// label counts up to every coin the level brought once the won screen is up.
TEST(LevelCoinReward, AWonLevelPaysOnceAndTheLabelCountsUpToAllItsCoins) {
    struct Case {
        int level;
        const char* end;
        const char* value;
        int paid;
    };
    const Case cases[] = {
        {0, "SectionCompleted", "Player", 10},
        {3, "SectionCompleted", "Player", 25},
        {0, "SectionCompleted", nullptr, 0},  // the castle reached first: the level is offered again
        {0, "GameOver", "Player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + " on level " + std::to_string(c.level + 1));
        test::TestWorld w;
        Coins coins;
        EventStartListening<PointsEvent>(&coins);
        TextLabel* label = w.Create("Reward")->AddComponent<TextLabel>();
        w.Create("Managers")->AddComponent<LevelCoinReward>([&](LevelCoinReward& r) { r.RewardLabel = label; });
        MyGameManager::CurLevelNum = c.level;
        GameEvent::Trigger("SectionStart");
        EXPECT_EQ(label->text, "+0");
        PointsEvent::Trigger(PointsMethods::AddCoin, 3);  // coins picked up in play
        MyGameManager::CurLevelNum = c.level + 1;         // the game manager moves on with the win
        GameEvent end;
        end.EventName = c.end;
        if (c.value) end.EventValue = c.value;
        EventRaise(end);
        EventRaise(end);  // heard twice, paid once
        EXPECT_EQ(coins.added, 3 + c.paid);
        if (c.paid) {
            w.StepSeconds(2.5f);
            EXPECT_EQ(label->text, "+0") << "the won screen is not up yet";
            w.StepSeconds(0.5f);
            const int halfway = std::stoi(label->text.substr(1));
            EXPECT_GT(halfway, 0);
            EXPECT_LT(halfway, 3 + c.paid);
            w.StepSeconds(1);
            EXPECT_EQ(label->text, "+" + std::to_string(3 + c.paid));
        }
        EventStopListening<PointsEvent>(&coins);
        MyGameManager::CurLevelNum = 0;
    }
}

}  // namespace
}  // namespace isle
