#pragma once
// Orders the competitors' progress bars by progress whenever positions may have changed (a level
// start, a move, an elimination, a point scored), reorders them on screen, names the leader with
// "CROWN" and tells the elimination countdown who is last.

#include <string>
#include <utility>
#include <vector>

#include "framework/GameEvent.h"
#include "framework/ProgressBarWidget.h"
#include "framework/SceneSingleton.h"

namespace isle {

class RankingManager : public SceneSingleton<RankingManager>, public EventListener<GameEvent> {
public:
    using Entry = std::pair<std::string, Ref<ProgressBarWidget>>;

    std::vector<Ref<ProgressBarWidget>> allProgressBars;
    // By PlayerID, in the order the bars were listed; eliminated players leave it.
    std::vector<Entry> players;
    std::vector<Entry> sortedPlayer;
    // Every competitor back in the ranking, bar shown, whenever a level is prepared. A mode that
    // plays round after round of eliminations, level after level, needs its rivals back each time;
    // otherwise the player would stand alone, and last, from the second level on.
    bool refillEachLevel = false;

    void Start() override;
    // Runs inside the bus's delivery; the ranking itself runs a frame later.
    void OnEvent(const GameEvent& e) override;

    Routine CheckRanking();
    // A mode whose levels bring a new field of competitors (the crowd run) lists the screens
    // manager's bars again, each switched back on; the eliminated of the last level return.
    void ResetPlayers();

private:
    void Fill();
    // Sorts the bars and lays them out in that order.
    void Rank();
    void Eliminate(std::string_view id);
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
