#include "game/ui/EliminateScript.h"

#include <cmath>

#include "engine/NumberText.h"
#include "engine/Time.h"
#include "game/ui/TextFit.h"
#include "game/ui/TimerWithProgress.h"
#include "tween/Tween.h"

namespace isle {

void EliminateScript::Start() {
    if (UIPanelGO) UIPanelGO->SetActive(false);
}

void EliminateScript::ShowWhoGoes() {
    if (!UIPlayerToKill || (shown_ && shownFor_ == lastPosPlayer)) return;
    shown_ = true;
    shownFor_ = lastPosPlayer;
    // "PLAYER" alone would read as the player (whose name is "Player" until changed): a rival is
    // named as the ranking names it.
    std::string name = lastPosPlayer == "Player1" ? std::string("YOU") : NameOf ? NameOf(lastPosPlayer) : std::string();
    SetFittedText(*UIPlayerToKill, name.empty() ? std::string_view("PLAYER") : std::string_view(name));
}

void EliminateScript::OnEvent(const GameEvent& e) {
    if (!e.Is(events::TRIGGERTIMER)) return;
    shown_ = false;  // names may have changed with the level
    ShowWhoGoes();
    if (UIPanelGO) UIPanelGO->SetActive(true);
    if (!e.EventValue) return;
    const std::string_view text = e.EventValue->view();
    float seconds = 0;
    // The clock only ever sends whole numbers; anything else shows the panel and counts nothing.
    if (!ParseFloat(text, seconds)) return;
    StartRoutine(StartTimerFrom(seconds, [this] { GameEvent::Trigger(events::ELEMINATE, lastPosPlayer); }, 0));
}

Routine EliminateScript::StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay) {
    if (delay > 0) co_await Wait(delay);
    float t = time;
    int lastVal = 0;
    while (t > 0) {
        t -= Time::DeltaTime();
        curSecond = static_cast<int>(std::fmod(t, 60.f));
        if (curSecond >= 0 && curSecond != lastVal) {
            if ((curSecond == 3 || curSecond == 2 || curSecond == 1) && UIPanelGO)
                Tweens::PunchScale(UIPanelGO->transform(), {0.1f, 0.1f, 0.1f}, 0.3f, 0, 0);
            if (UITimeLeft) UITimeLeft->SetText(TimeText(t));
            ShowWhoGoes();
            lastVal = curSecond;
        }
        co_await NextFrame();
    }
    if (onFinishEvent) onFinishEvent();
    if (UITimeLeft) UITimeLeft->SetText(TimeText(0));
}

}  // namespace isle
