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
    // Competitors knocked out of the level (still listed), in the order they went. A knocked-out
    // runner never leads: it ranks below every runner still going, a later one above an earlier one.
    std::vector<std::string> knockedOut;

    void Start() override;
    // Runs inside the bus's delivery; the ranking itself runs a frame later.
    void OnEvent(const GameEvent& e) override;

    Routine CheckRanking();
    // A mode whose levels bring a new field of competitors (the crowd run) lists the screens
    // manager's bars again, each switched back on; the eliminated of the last level return.
    void ResetPlayers();
    // A competitor fell out of the level; with rerank the ranking runs again a frame later,
    // otherwise at the next ranking the level asks for.
    void KnockOut(std::string_view id, bool rerank = true);
    // The place the ranking gives id now (1 leads); one past the listed for a competitor not listed.
    int PlaceOf(std::string_view id) const;

private:
    void Fill();
    // Sorts the bars and lays them out in that order.
    void Rank();
    void Eliminate(std::string_view id);
    // Where id stands among the knocked-out, later ones higher; -1 while it still runs.
    int OutRank(std::string_view id) const;
    // Whether a ranks above b.
    bool Ahead(const Entry& a, const Entry& b) const;
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

}  // namespace isle
