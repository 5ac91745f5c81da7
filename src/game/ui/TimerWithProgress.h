#pragma once
// One clock a level: counts down from or up to StartTime, shows it as text and as a filling image,
// raises "SectionCompleted" when the time is over and, counting down in parts, "TRIGGERTIMER" with
// the part's length at the end of each part.

#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/TextLabel.h"
#include "framework/FeedbackPlayer.h"
#include "framework/GameEvent.h"
#include "game/ui/TimerOption.h"

namespace isle {

class TimerWithProgress : public Component, public EventListener<GameEvent> {
public:
    float StartTime = 1;
    TimerOption OptionTimer = TimerOption::FROM;
    int partTile = 0;
    Ref<Image> ProgressImg;
    Ref<TextLabel> TimeTxtUI;
    Ref<FeedbackPlayer> StartFeedBack;
    Ref<FeedbackPlayer> FinishFeedBack;

    void Start() override;
    // Runs inside the bus's delivery; a level start starts a clock beside any still running.
    void OnEvent(const GameEvent& e) override;

    void StartTimerNow();
    Routine StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay);
    Routine StartTimerTo(float time, std::function<void()> onFinishEvent, float delay);

    int curSecond = 0;
    int partSec = 0;

private:
    void ShowTime(float t);
    EventSubscription<GameEvent> events_{this};  // listens while enabled
};

// "{0:00}:{1:00}": the seconds rounded half away from zero, as whole minutes and the seconds left:
// 75.3 reads "01:15", 59.99 reads "01:00".
std::string TimeText(float seconds);

}  // namespace isle
