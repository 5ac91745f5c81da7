#include "game/analytics/LevelAnalytics.h"

#include "game/core/MyGameManager.h"

namespace isle {

std::string LevelAnalytics::ProgressionName() { return "Level " + std::to_string(MyGameManager::CurLevelNum); }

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
        client->NewProgressionEvent(ProgressionStatus::Start, ProgressionName());
    } else if (e.Is(events::SectionCompleted)) {
        if (e.HasValue("Player")) Result(ProgressionStatus::Complete, ProgressionName());
        else if (!e.EventValue && !decided_ && !pending_) {
            pending_ = true;
            pendingName_ = ProgressionName();
        }
    } else if (e.Is(events::GameOver)) {
        if (!e.EventValue || e.HasValue("Player")) Result(ProgressionStatus::Fail, ProgressionName());
    }
}

}  // namespace isle
