#include "game/analytics/LevelAnalytics.h"

#include "game/core/MyGameManager.h"

namespace isle {

std::string LevelAnalytics::ProgressionName() const {
    std::string name = mode.empty() ? std::string() : mode + ":";
    return name + "Level " + std::to_string(MyGameManager::CurLevelNum + 1);
}

std::string LevelAnalytics::LevelPlayed() const { return started_.empty() ? ProgressionName() : started_; }

void LevelAnalytics::Awake() {
    if (!client) client = ProgressClient::Default();
    client->Initialize();
}

void LevelAnalytics::Result(ProgressionStatus status, std::string progression) {
    pending_ = false;
    if (decided_) return;
    decided_ = true;
    client->NewProgressionEvent(status, progression);
}

void LevelAnalytics::LateUpdate() {
    if (pending_) Result(ProgressionStatus::Complete, std::move(pendingName_));
}

void LevelAnalytics::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) {
        // A completion left from the level before still counts for it.
        if (pending_) Result(ProgressionStatus::Complete, std::move(pendingName_));
        decided_ = false;
        started_ = ProgressionName();
        client->NewProgressionEvent(ProgressionStatus::Start, started_);
    } else if (e.Is(events::SectionCompleted)) {
        if (e.HasValue("Player")) Result(ProgressionStatus::Complete, LevelPlayed());
        else if (!e.EventValue && !decided_ && !pending_) {
            pending_ = true;
            pendingName_ = LevelPlayed();
        }
    } else if (e.Is(events::GameOver)) {
        if (!e.EventValue || e.HasValue("Player")) Result(ProgressionStatus::Fail, LevelPlayed());
    }
}

}  // namespace isle
