/*
 * Puts the level flow's shared components on one object in a fixed order and returns the game
 * manager, so the caller can go on wiring it.
 */
#include "content/LevelFlow.h"

#include "content/LevelSounds.h"
#include "content/throwrace/Feedback.h"
#include "engine/GameObject.h"
#include "framework/FeedbackPlayer.h"
#include "framework/SoundNames.h"
#include "game/analytics/LevelAnalytics.h"
#include "game/core/MyGameManager.h"

namespace isle {

MyGameManager* AddLevelFlowManagers(GameObject& managers, const std::function<void(MyGameManager&)>& configure,
                                    bool jingleWhenReachedFirst) {
    managers.AddComponent<LevelAnalytics>();
    auto* gm = managers.AddComponent<MyGameManager>([&](MyGameManager& m) {
        // An empty std::function throws when called, so a mode may pass none.
        if (configure) configure(m);
    });
    // Set after `configure` was handed over.
    gm->LevelWonFeedBack = Ref<FeedbackPlayer>(throwrace::AddSoundFeedback(managers, sounds::Won));
    AddLevelFlowSounds(managers, jingleWhenReachedFirst);
    return gm;
}

}  // namespace isle
