#include "game/ui/PanelFade.h"

#include <algorithm>

#include "engine/Time.h"

namespace isle {

Routine PanelFadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                    float delay) {
    if (delay > 0) co_await Wait(delay);
    if (go) go->SetActive(true);
    // A fade with no time shows the panel whole; left at the alpha of an earlier fade-out it
    // would be switched on and still unseen.
    if (time <= 0 && canvasGrp) canvasGrp->alpha = 1;
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        if (canvasGrp) canvasGrp->alpha = std::min(t / time, 1.f);
        co_await NextFrame();
    }
    if (onFinishEvent) onFinishEvent();
}

Routine PanelFadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                     float delay) {
    if (delay > 0) co_await Wait(delay);
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        if (canvasGrp) canvasGrp->alpha = 1.f - std::min(t / time, 1.f);
        co_await NextFrame();
    }
    if (go) go->SetActive(false);
    if (onFinishEvent) onFinishEvent();
}

}  // namespace isle
