/*
 * Keeps a count and passes each new value on to the camera feedback, the label and, with a
 * PlayerID, the progress bar. A section start sends 0 along the same path.
 */
#include "game/ui/BotCounter.h"

#include <string>

#include "game/ui/GUIManager.h"

namespace isle {

void BotCounter::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) SetNumOfBots(0);
}

void BotCounter::SetNumOfBots(int value) {
    numOfBots = value < 0 ? 0 : value;
    // 5 plays the reset and 6 the zoom, even if the count was already on that side.
    if (value < 6) {
        if (FeedBackCamZomReset) FeedBackCamZomReset->PlayFeedbacks();
    } else if (FeedBackCamZoom) {
        FeedBackCamZoom->PlayFeedbacks();
    }
    if (uiBots) uiBots->SetText(std::to_string(numOfBots));
    if (!PlayerID.empty()) {
        if (GUIManager* gui = GUIManager::Instance())
            gui->UpdateHealthBar(static_cast<float>(numOfBots), 0.f, barMax > 0 ? barMax : 1.f, PlayerID);
        // Raised after the bar is filled, so that listeners find the new count in it.
        GameEvent::Trigger(events::CHECKPOS);
    }
}

void BotCounter::PlayFeedBackCollect() {
    if (FeedBackCollect) FeedBackCollect->PlayFeedbacks();
}

void BotCounter::InitializeFeedbacks() {
    for (auto* f : {&FeedBackCollect, &FeedBackCamZoom, &FeedBackCamZomReset})
        if (*f) (*f)->Initialization(gameObject());
}

}  // namespace isle
