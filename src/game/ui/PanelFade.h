#pragma once
// The one fade every screen and menu panel comes and goes by: its canvas group's alpha runs up (or
// down) over the time after an optional delay, the panel is switched on first (or off last), then
// the completion action runs. The screens manager and the menu layer start these as their routines.

#include <functional>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace isle {

Routine PanelFadeIn(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                    float delay);
Routine PanelFadeOut(float time, Ref<GameObject> go, Ref<CanvasGroup> canvasGrp, std::function<void()> onFinishEvent,
                     float delay);

}  // namespace isle
