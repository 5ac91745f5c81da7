#pragma once
// The coins a won level pays: a base that grows with the level, on top of the coins the player picked
// up in it. The reward goes out as a coin notification the moment the level is won (so the screens
// manager counts and stores it with the others); the won screen's label then counts up to all the
// coins the level brought.

#include <string>

#include "engine/TextLabel.h"
#include "framework/GameEvent.h"

namespace isle {

class LevelCoinReward : public Component, public EventListener<GameEvent>, public EventListener<PointsEvent> {
public:
    LevelCoinReward() { receivesFrameHooks_ = false; }

    int BaseCoins = 10;
    int CoinsPerLevel = 5;  // more for each level further on
    Ref<TextLabel> RewardLabel;
    std::string RewardPrefix = "+";
    // The won screen comes up 2 s after the win and fades in over 0.5 s; the count runs once it is seen.
    float countDelay = 2.5f;
    float countTime = 1;

    // The reward of the level with this zero-based index.
    int Reward(int levelIndex) const;
    // Every coin added since the level started, the reward included once it is paid.
    int levelCoins() const { return levelCoins_; }

    // Runs inside the bus's delivery; pays the reward on a won level, which raises a coin notification.
    void OnEvent(const GameEvent& e) override;
    // Runs inside the bus's delivery; only counts.
    void OnEvent(const PointsEvent& e) override;

private:
    void ShowCount(int coins);

    int levelCoins_ = 0;
    int level_ = 0;
    bool paid_ = false;
    EventSubscription<GameEvent> events_{this};    // listens while enabled
    EventSubscription<PointsEvent> points_{this};  // listens while enabled
};

}  // namespace isle
