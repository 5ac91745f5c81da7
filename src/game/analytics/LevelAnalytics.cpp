/*
 * Awake picks and initialises the client, which OnEvent then uses without a check, so Awake has to
 * run before the first event is delivered.
 */
#include "game/analytics/LevelAnalytics.h"

#include <string>

#include "game/core/MyGameManager.h"

namespace isle {

std::string LevelAnalytics::ProgressionName() { return "Level " + std::to_string(MyGameManager::CurLevelNum); }

void LevelAnalytics::Awake() {
    // A client set beforehand, such as a recording one, is kept.
    if (!client) client = ProgressClient::Default();
    client->Initialize();
}

void LevelAnalytics::OnEvent(const GameEvent& e) {
    if (e.Is(events::SectionStart)) client->NewProgressionEvent(ProgressionStatus::Start, ProgressionName());
    else if (e.Is(events::SectionCompleted)) client->NewProgressionEvent(ProgressionStatus::Complete, ProgressionName());
    else if (e.Is(events::GameOver)) client->NewProgressionEvent(ProgressionStatus::Fail, ProgressionName());
}

}  // namespace isle
