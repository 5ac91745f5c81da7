/*
 * Runs a level clock as a routine that SectionStart sets going, counting down from StartTime or up
 * to it as OptionTimer says. The routine moves its time on by each frame's length and drives the
 * text and the progress image from it. Once the time is used up it raises SectionCompleted, sets
 * the text to 00:00 and plays the finish feedback. Only the count-down raises TRIGGERTIMER, using
 * partSec to count the seconds of the current part.
 */
#include "game/ui/TimerWithProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Time.h"

namespace isle {

std::string TimeText(float seconds) {
    // Rounded as a whole before it is split, so 59.7 s reads 01:00 and never 00:60; a count-down's
    // last frame a hair under zero reads 00:00.
    const long total = std::max(std::lround(static_cast<double>(seconds)), 0L);
    const long minutes = total / 60;
    const long rest = total % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", minutes, rest);
    return buf;
}

namespace {
void RaiseCompleted() { GameEvent::Trigger(events::SectionCompleted); }
}  // namespace

void TimerWithProgress::Start() {
    if (StartFeedBack) StartFeedBack->Initialization(gameObject());
    if (FinishFeedBack) FinishFeedBack->Initialization(gameObject());
}

void TimerWithProgress::OnEvent(const GameEvent& e) {
    if (!e.Is(events::SectionStart)) return;
    // Seconds left over from an earlier run would otherwise bring the first part's event too
    // early.
    partSec = 0;
    StartTimerNow();
}

void TimerWithProgress::StartTimerNow() {
    if (OptionTimer == TimerOption::FROM) StartRoutine(StartTimerFrom(StartTime, RaiseCompleted, 0));
    else if (OptionTimer == TimerOption::TO) StartRoutine(StartTimerTo(StartTime, RaiseCompleted, 0));
}

void TimerWithProgress::ShowTime(float t) {
    if (TimeTxtUI) TimeTxtUI->SetText(TimeText(t));
}

Routine TimerWithProgress::StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay) {
    if (delay > 0) co_await Wait(delay);
    if (StartFeedBack) StartFeedBack->PlayFeedbacks();
    float t = time;
    int lastVal = 0;
    // A time of zero or less skips the loop, so t / time never divides by zero and the clock
    // finishes at once.
    while (t > 0) {
        t -= Time::DeltaTime();
        curSecond = static_cast<int>(std::fmod(t, 60.f));
        if (curSecond >= 1 && curSecond != lastVal) {
            if (partTile >= 1) {
                // With time 10 and partTile 2 a part lasts 5 seconds: passing through 9, 8, 7, 6
                // and 5 brings partSec to 5, and the event fires.
                ++partSec;
                // Parts fire only when the clock divides into whole seconds.
                if (time / static_cast<float>(partTile) == static_cast<float>(partSec)) {
                    GameEvent::Trigger(events::TRIGGERTIMER, std::to_string(partSec));
                    partSec = 0;
                }
            }
            lastVal = curSecond;
            // The text rounds while curSecond drops the fraction: at t = 9.98 the second counted
            // is 9 and the text reads 00:10.
            ShowTime(t);
        }
        // Fills as time runs out: 3 of 10 seconds left gives 0.7. The last frame can take t below
        // zero, hence the clamp.
        if (ProgressImg) ProgressImg->SetFillAmount(1 - std::clamp(t / time, 0.f, 1.f));
        co_await NextFrame();
    }
    if (onFinishEvent) onFinishEvent();
    ShowTime(0);
    if (FinishFeedBack) FinishFeedBack->PlayFeedbacks();
}

Routine TimerWithProgress::StartTimerTo(float time, std::function<void()> onFinishEvent, float delay) {
    if (delay > 0) co_await Wait(delay);
    if (StartFeedBack) StartFeedBack->PlayFeedbacks();
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        curSecond = static_cast<int>(std::fmod(t, 60.f));
        if (ProgressImg) ProgressImg->SetFillAmount(std::clamp(t / time, 0.f, 1.f));
        // Counting up, the text is set every frame, not just when the second changes.
        ShowTime(t);
        co_await NextFrame();
    }
    if (onFinishEvent) onFinishEvent();
    ShowTime(0);
    if (FinishFeedBack) FinishFeedBack->PlayFeedbacks();
}

}  // namespace isle
