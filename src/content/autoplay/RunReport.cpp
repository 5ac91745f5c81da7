#include "content/autoplay/RunReport.h"

#include <cstdio>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/core/MyGameManager.h"

namespace isle::autoplay {

void RunReport::OnEnable() {
    lastEndAt_ = Time::GameTime();
}

std::string RunReport::LevelLine(int shown, std::string_view result, float seconds, int score) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "LEVEL %d %.*s seconds=%.2f score=%d", shown, static_cast<int>(result.size()),
                  result.data(), static_cast<double>(seconds), score);
    return buf;
}

void RunReport::OnEvent(const GameEvent& e) {
    if (logEvents && out) {
        *out << "EVENT " << Time::FrameCount() << ' ' << std::string_view(e.EventName) << ' '
             << (e.EventValue ? std::string_view(*e.EventValue) : std::string_view("-")) << '\n';
    }
    if (e.Is(events::SectionStart)) {
        levelOpen_ = true;
        const MyGameManager* gm = MyGameManager::Instance();
        shownLevel_ = gm ? gm->LevelShown() : MyGameManager::CurLevelNum + 1;
        startedAt_ = Time::GameTime();
        return;
    }
    // The first ending after a start decides; a late completion of a finished level is not a level.
    if (!levelOpen_) return;
    // A completion without a winner may be decided in the same delivery (a clock's end is turned
    // into a won or lost level by the mode's referee): it ends the level only if nothing decides
    // before the frame is out.
    if (e.Is(events::SectionCompleted) && !e.HasValue("Player")) {
        if (!undecided_) undecidedAt_ = Time::GameTime();
        undecided_ = true;
        return;
    }
    if (e.Is(events::SectionCompleted)) EndLevel("won");
    else if (e.Is(events::GameOver) && e.HasValue("Player")) EndLevel("lost");
}

void RunReport::LateUpdate() {
    if (undecided_ && levelOpen_) EndLevel("ended");
    undecided_ = false;
}

void RunReport::EndLevel(std::string_view result) {
    const double endedAt = undecided_ ? undecidedAt_ : Time::GameTime();
    undecided_ = false;
    levelOpen_ = false;
    ++levelsEnded_;
    lastEndAt_ = Time::GameTime();
    const MyGameManager* gm = MyGameManager::Instance();
    const LevelScore* own = world().FindSystem<LevelScore>();
    const int score = own && own->read ? own->read() : gm ? gm->scorePlayer() : 0;
    if (out) {
        *out << LevelLine(shownLevel_, result, static_cast<float>(endedAt - startedAt_), score) << '\n';
        out->flush();
    }
}

void RunReport::Update() {
    World& w = world();
    // The run is over once the last level's line is out and its screen has had a moment to show.
    if (levelsToPlay > 0 && levelsEnded_ >= levelsToPlay && Time::GameTime() - lastEndAt_ >= 4.0) {
        finished_ = true;
        if (quitWhenDone) w.quitRequested = true;
    }
    if (stallSeconds > 0 && Time::GameTime() - lastEndAt_ > stallSeconds &&
        (!levelOpen_ || Time::GameTime() - startedAt_ > stallSeconds)) {
        if (!stalled_ && out) *out << "RUN stalled: no level ended in " << stallSeconds << " game seconds\n";
        stalled_ = true;
        w.quitRequested = true;
    }
}

}  // namespace isle::autoplay
