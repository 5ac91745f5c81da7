#include "game/ui/RankingManager.h"

#include <algorithm>

#include "engine/Console.h"
#include "game/ui/EliminateScript.h"
#include "game/ui/GUIManager.h"

namespace isle {

void RankingManager::Start() { ResetPlayers(); }

void RankingManager::ResetPlayers() {
    players.clear();
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    allProgressBars = gui->HealthBars;
    Fill();
}

void RankingManager::Fill() {
    players.clear();
    knockedOut.clear();
    for (auto& bar : allProgressBars) {
        if (!bar || bar->PlayerID == GUIManager::LevelBarID) continue;  // the level's bar is no competitor
        bar->gameObject()->SetActive(true);
        auto same = [&](const Entry& e) { return e.first == bar->PlayerID; };
        if (std::any_of(players.begin(), players.end(), same)) {
            // One entry per competitor: a second bar with the same identifier would rank twice.
            Debug::LogWarning("Ranking: a second bar for " + bar->PlayerID + " is left out");
            continue;
        }
        players.emplace_back(bar->PlayerID, bar);
    }
    sortedPlayer.reserve(players.size());
}

void RankingManager::OnEvent(const GameEvent& e) {
    // A point moves the player's row where the score fills it: the order may change with it.
    if (e.Is(events::SectionStart) || e.Is(events::CHECKPOS) || e.Is(events::PointUser) ||
        e.Is(events::ThreePointUser)) {
        StartRoutine(CheckRanking());
    } else if (e.Is(events::ELEMINATE)) {
        if (e.EventValue) Eliminate(e.EventValue->view());
        StartRoutine(CheckRanking());
    } else if (e.Is(events::SectionPrepare)) {
        knockedOut.clear();  // a new attempt: everyone runs again
        if (refillEachLevel) {
            for (auto& bar : allProgressBars)
                if (bar) {
                    bar->gameObject()->SetActive(true);
                    bar->UpdateBar(0, 0, 1);
                }
            Fill();
        }
        // The level card shows the rows in the order the level starts with (every bar is back at 0),
        // not the order the last attempt ended in; the leader is named once play starts.
        Rank();
    }
}

void RankingManager::Eliminate(std::string_view id) {
    for (auto& [key, bar] : players)
        if (key == id && bar) bar->gameObject()->SetActive(false);
    std::erase_if(players, [&](const Entry& e) { return e.first == id; });
}

Routine RankingManager::CheckRanking() {
    co_await NextFrame();
    Rank();
    // Only a runner still going wears the crown; with none left, no one does.
    if (!sortedPlayer.empty())
        GameEvent::Trigger(events::CROWN, OutRank(sortedPlayer.front().first) < 0 ? sortedPlayer.front().first : std::string());
    if (EliminateScript* elim = EliminateScript::Instance())
        elim->lastPosPlayer = sortedPlayer.empty() ? std::string() : sortedPlayer.back().first;
}

void RankingManager::Rank() {
    // Highest progress first; equal progress keeps the listed order. An insertion sort is stable
    // and needs no buffer for the handful of competitors.
    sortedPlayer.clear();
    for (auto& entry : players)
        if (entry.second) sortedPlayer.push_back(entry);
    for (size_t i = 1; i < sortedPlayer.size(); ++i) {
        for (size_t j = i; j > 0 && Ahead(sortedPlayer[j], sortedPlayer[j - 1]); --j)
            std::swap(sortedPlayer[j], sortedPlayer[j - 1]);
    }
    for (size_t i = 0; i < sortedPlayer.size(); ++i) sortedPlayer[i].second->transform()->SetSiblingIndex(static_cast<int>(i));
}

void RankingManager::KnockOut(std::string_view id, bool rerank) {
    if (OutRank(id) >= 0) return;
    knockedOut.emplace_back(id);
    if (rerank) StartRoutine(CheckRanking());
}

int RankingManager::OutRank(std::string_view id) const {
    for (size_t i = 0; i < knockedOut.size(); ++i)
        if (knockedOut[i] == id) return static_cast<int>(knockedOut.size() - 1 - i);
    return -1;
}

bool RankingManager::Ahead(const Entry& a, const Entry& b) const {
    const int outA = OutRank(a.first), outB = OutRank(b.first);
    if ((outA < 0) != (outB < 0)) return outA < 0;
    if (outA >= 0) return outA < outB;
    return a.second->BarProgress > b.second->BarProgress;
}

int RankingManager::PlaceOf(std::string_view id) const {
    auto it = std::find_if(players.begin(), players.end(), [&](const Entry& e) { return e.first == id; });
    if (it == players.end()) return static_cast<int>(players.size()) + 1;
    int place = 1;
    for (const Entry& e : players)
        if (e.first != id && e.second && it->second && Ahead(e, *it)) ++place;
    return place;
}

}  // namespace isle
