#pragma once
// The followers a crowd leader has collected, shown over it; the camera zooms out for a big crowd.

#include <string>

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
    // The crowd run ranks crowds by size: with an identifier set, every change fills that
    // competitor's bar (count out of barMax) and asks for a new ranking.
    std::string PlayerID;
    float barMax = 1;

    int NumOfBots() const { return numOfBots; }
    // Never below 0; every change plays the zoom (6 and more) or the zoom reset.
    void SetNumOfBots(int value);
    void PlayFeedBackCollect();
    void InitializeFeedbacks();

    // Runs inside the bus's delivery.
    void OnEvent(const GameEvent& e) override;

private:
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
