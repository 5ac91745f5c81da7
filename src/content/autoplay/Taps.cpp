/*
 * A tap is spread over two frames: Look counts the waiting time and queues the press, then Lift
 * queues the release at the stored point, even if the button has moved meanwhile.
 */
#include "content/autoplay/Taps.h"

#include "content/screens/ScreenKit.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GuiSystem.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace isle::autoplay {

bool Tappable(Button* b, World& w) {
    if (!b || !b->isActiveAndEnabled() || !b->interactable || screens::LeavesPlay(*b)) return false;
    GameObject* go = b->gameObject();
    if (CanvasGroup::EffectiveAlpha(go) < 0.99f || !CanvasGroup::EffectiveInteractable(go)) return false;
    auto* rect = go->GetComponent<RectTransform>();
    if (!rect) return false;
    // A button covered at its centre is refused, since the press would land on whatever lies over
    // it.
    return w.GetSystem<GuiSystem>().ButtonAt(rect->ScreenRect().center()) == b;
}

Button* FirstTappable(World& w) {
    for (Button* b : w.GetSystem<GuiSystem>().EnabledButtons())
        if (Tappable(b, w)) return b;
    return nullptr;
}

bool ButtonTap::Lift(InputState& input) {
    if (!down_) return false;
    input.QueuePointerUp(at_);
    down_ = false;
    return true;
}

bool ButtonTap::Look(Button& button, float delay, float dt, InputState& input) {
    if (seen_.Get() != &button) {
        seen_ = Ref<Button>(&button);
        waited_ = 0;
    }
    waited_ += dt;
    if (waited_ < delay) return false;
    // The RectTransform is not checked here, so the button should have passed Tappable first.
    at_ = button.gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
    input.QueuePointerDown(at_);
    down_ = true;
    // Forgetting the button makes a second tap on it wait the full delay again.
    seen_ = Ref<Button>();
    waited_ = 0;
    return true;
}

}  // namespace isle::autoplay
