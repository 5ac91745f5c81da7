#include "game/ui/LevelCoinReward.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "game/core/MyGameManager.h"
#include "tween/Tween.h"

namespace isle {

int LevelCoinReward::Reward(int levelIndex) const { return BaseCoins + CoinsPerLevel * std::max(levelIndex, 0); }

void LevelCoinReward::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // The level number is read here: on the win the game manager has already moved it on.
        level_ = MyGameManager::CurLevelNum;
        levelCoins_ = 0;
        paid_ = false;
        Tweens::Kill(this);
        ShowCount(0);
    } else if (e.Is(events::SectionCompleted) && e.HasValue("Player") && !paid_) {
        paid_ = true;
        PointsEvent::Trigger(PointsMethods::AddCoin, Reward(level_));
        if (!RewardLabel) return;
        ShowCount(0);
        // Counts up to what the level brought by then: a chest opening with the win pays too.
        Ref<TextLabel> label = RewardLabel;
        Tweens::Float(this, 0, 1, countTime, [this](float f) {
                ShowCount(static_cast<int>(std::lround(f * static_cast<float>(levelCoins_))));
            })
            .SetDelay(countDelay)
            .SetEase(Ease::OutQuad)
            .OnComplete([label] {
                if (label) Tweens::PunchScale(label->transform(), {0.25f, 0.25f, 0.25f}, 0.25f, 6, 0.5f);
            });
    }
}

void LevelCoinReward::OnEvent(const PointsEvent& e) {
    if (e.PointsMethod == PointsMethods::AddCoin) levelCoins_ += e.Points;
}

void LevelCoinReward::ShowCount(int coins) {
    if (RewardLabel) RewardLabel->text = RewardPrefix + std::to_string(coins);
}

}  // namespace isle
