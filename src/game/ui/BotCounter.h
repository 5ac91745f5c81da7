#pragma once
// The followers a crowd leader has collected, shown over it; the camera zooms out for a big crowd.

#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"

namespace isle {

class BotCounter : public Component, public EventListener<GameEvent> {
public:
    int numOfBots = 0;
    Ref<TextLabel> uiBots;
    Ref<FeedbackPlayer> FeedBackCollect;
    Ref<FeedbackPlayer> FeedBackCamZoom;
    Ref<FeedbackPlayer> FeedBackCamZomReset;

    int NumOfBots() const { return numOfBots; }
    // Never below 0; every change plays the zoom (6 and more) or the zoom reset.
    void SetNumOfBots(int value);
    void PlayFeedBackCollect();
    void InitializeFeedbacks();

    void OnEnable() override;
    void OnDisable() override;
    // Runs inside the bus's delivery.
    void OnEvent(GameEvent e) override;
};

}  // namespace isle
