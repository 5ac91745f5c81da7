#pragma once
// The elimination countdown of the elimination rounds: each "TRIGGERTIMER" shows who is about to
// go ("YOU" for the player, a rival by the name the ranking shows for it) and counts down that
// many seconds, then raises "ELEMINATE" with whoever is ranked last at that moment. The ranking
// keeps lastPosPlayer.

#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "framework/GameEvent.h"
#include "framework/SceneSingleton.h"

namespace isle {

class EliminateScript : public SceneSingleton<EliminateScript>, public EventListener<GameEvent> {
public:
    Ref<TextLabel> UITimeLeft;
    Ref<TextLabel> UIPlayerToKill;
    Ref<GameObject> UIPanelGO;

    // The name the ranking shows for a competitor's identifier, set by the mode. A rival it has no
    // name for (or all of them, while unset) is called "PLAYER".
    std::function<std::string(std::string_view id)> NameOf;

    // The identifier of the last-ranked competitor, written by the ranking.
    std::string lastPosPlayer;
    int curSecond = 0;

    void Start() override;
    // Runs inside the bus's delivery; starts a countdown beside any still running.
    void OnEvent(const GameEvent& e) override;

    Routine StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay);

private:
    void ShowWhoGoes();
    std::string shownFor_;  // the identifier the panel names now
    bool shown_ = false;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
