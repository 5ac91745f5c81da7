#include "game/ui/PanelFade.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/Time.h"

namespace isle {

namespace {

// When a panel's fades began, for as long as any of them runs: a fade-out that a later fade-in has
// overtaken leaves the panel on, so a start button tapped while the display is still fading out
// does not leave the display hidden once the older fade ends.
struct PanelFades {
    uint64_t lastFadeInStart = 0;
    int running = 0;
};

std::unordered_map<const GameObject*, PanelFades>& Fades() {
    static std::unordered_map<const GameObject*, PanelFades> fades;
    return fades;
}

uint64_t NextStart() {
    static uint64_t clock = 0;
    return ++clock;
}

// Holds the panel's entry while a fade runs; a fade dropped with its owner lets go of it too.
class RunningFade {
public:
    explicit RunningFade(const GameObject* panel) : panel_(panel) {
        if (panel_) ++Fades()[panel_].running;
    }
    ~RunningFade() {
        if (!panel_) return;
        auto it = Fades().find(panel_);
        if (it != Fades().end() && --it->second.running <= 0) Fades().erase(it);
    }
    RunningFade(const RunningFade&) = delete;
    RunningFade& operator=(const RunningFade&) = delete;

private:
    const GameObject* panel_;
};

// A fade-in of the panel began after `started`.
bool Overtaken(const GameObject* panel, uint64_t started) {
    auto it = Fades().find(panel);
    return it != Fades().end() && it->second.lastFadeInStart > started;
}

}  // namespace

Routine PanelFadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                    float delay) {
    if (delay > 0) co_await Wait(delay);
    RunningFade running(go.Get());
    if (go) Fades()[go.Get()].lastFadeInStart = NextStart();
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
    RunningFade running(go.Get());
    const uint64_t started = NextStart();
    float t = 0;
    while (t < time) {
        t += Time::DeltaTime();
        // Overtaken, it leaves the alpha to the newer fade-in.
        if (canvasGrp && !Overtaken(go.Get(), started)) canvasGrp->alpha = 1.f - std::min(t / time, 1.f);
        co_await NextFrame();
    }
    if (go && !Overtaken(go.Get(), started)) go->SetActive(false);
    if (onFinishEvent) onFinishEvent();
}

}  // namespace isle
